#include "pages/editor_pane/search_bar.hpp"

#include <imgui.h>

#include <string>
#include <utility>

#include "theme/icons.hpp"
#include "tl/app/search_actions.hpp"
#include "widgets/layout.hpp"
#include "widgets/text_field.hpp"

namespace tl::app::pages {

namespace {

constexpr float kFieldWidth = 180.0f;
constexpr float kInnerMargin = 6.0f;

// A button showing a fixed text (catalogue or icon) under an id of its own.
bool button(const std::string& text, const char* id) { return ImGui::Button((text + "##" + id).c_str()); }

}  // namespace

void search_bar_ui(AppState& app, Tab& tab, widgets::UiContext& ui) {
    SearchState& search = tab.search;
    const std::string id = std::to_string(tab.id);
    ImGui::PushID("tl-search-bar");
    ImGui::PushID(id.c_str());
    // A group frame: the rows inside a margin, the frame drawn around them.
    const ImVec2 frame_min = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(0, kInnerMargin - ImGui::GetStyle().ItemSpacing.y));
    ImGui::Indent(kInnerMargin);
    ImGui::BeginGroup();

    widgets::FieldOptions field;
    field.width = kFieldWidth;
    const std::string search_hint = app.tr("desktop.editor.searchPlaceholder");
    field.hint = search_hint;
    field.take_focus = std::exchange(search.focus_search, false);
    const bool typed = widgets::single_line_field(ui, "tl-search-" + id, search.search_text, field).changed;
    ImGui::SameLine();
    ImGui::Checkbox((app.tr("desktop.editor.caseSensitive") + "##case").c_str(), &search.match_case);
    ImGui::SameLine();
    ImGui::Checkbox((app.tr("desktop.editor.regex") + "##regex").c_str(), &search.regex);
    ImGui::SameLine();
    const bool close = button(theme::icon_text(theme::Icon::Close), "close");

    if (typed) search_text_changed(tab);
    const std::size_t count = refresh_search_matches(tab).size();

    if (count == 0) {
        widgets::label_styled(app.tr("desktop.editor.noMatch"), theme::TextStyle::Small);
    } else {
        widgets::label_styled(app.tr("desktop.editor.matchCount", {{"current", std::to_string(search.current_match + 1)},
                                                                    {"total", std::to_string(count)}}),
                              theme::TextStyle::Small);
        ImGui::SameLine();
        if (button(theme::icon_text(theme::Icon::Previous), "previous")) previous_match(tab);
        ImGui::SameLine();
        if (button(theme::icon_text(theme::Icon::Next), "next")) next_match(tab);
    }

    if (search.replace_mode) {
        const std::string replace_hint = app.tr("desktop.editor.replacePlaceholder");
        field.hint = replace_hint;
        field.take_focus = false;  // the keyboard stays in the search field
        widgets::single_line_field(ui, "tl-replace-" + id, search.replace_text, field);
        ImGui::SameLine();
        ImGui::BeginDisabled(count == 0);
        const bool one = button(app.tr("desktop.editor.replaceOne"), "replace-one");
        ImGui::SameLine();
        const bool all = button(app.tr("desktop.editor.replaceAll"), "replace-all");
        ImGui::EndDisabled();
        if (one) replace_current_match(app, tab);
        if (all) replace_all_matches(app, tab);
    }

    ImGui::EndGroup();
    ImGui::Unindent(kInnerMargin);
    const ImGuiStyle& style = ImGui::GetStyle();
    const ImVec2 frame_max(ImGui::GetItemRectMax().x + kInnerMargin, ImGui::GetItemRectMax().y + kInnerMargin);
    ImGui::GetWindowDrawList()->AddRect(frame_min, frame_max, ImGui::GetColorU32(ImGuiCol_Border),
                                        style.FrameRounding, 0, style.FrameBorderSize > 0 ? style.FrameBorderSize : 1.0f);
    ImGui::Dummy(ImVec2(0, kInnerMargin - style.ItemSpacing.y));
    ImGui::PopID();
    ImGui::PopID();

    if (close) search.open = false;
}

}  // namespace tl::app::pages
