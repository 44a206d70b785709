#include "pages/editor_pane/search_bar.hpp"

#include <imgui.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "pages/editor_pane/code_editor_slot.hpp"
#include "theme/icons.hpp"
#include "tl/app/search/search_actions.hpp"
#include "tl/app/search/search_worker.hpp"
#include "widgets/framed_items.hpp"
#include "widgets/layout.hpp"
#include "widgets/pixel_strokes.hpp"
#include "widgets/text_field.hpp"

namespace tl::app::pages {

namespace {

constexpr float kFieldWidth = 180.0f;
constexpr float kInnerMargin = 6.0f;

// A button showing a fixed text (catalogue or icon) under an id of its own.
bool button(const std::string& text, const char* id) { return widgets::button((text + "##" + id).c_str()); }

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
    const std::string search_hint = app.texts.tr("desktop.editor.searchPlaceholder");
    field.hint = search_hint;
    field.take_focus = std::exchange(search.focus_search, false);
    const widgets::FieldResult typed = widgets::single_line_field(ui, "tl-search-" + id, search.search_text, field);
    ImGui::SameLine();
    bool options_changed =
        widgets::checkbox((app.texts.tr("desktop.editor.caseSensitive") + "##case").c_str(), &search.match_case);
    ImGui::SameLine();
    options_changed |= widgets::checkbox((app.texts.tr("desktop.editor.regex") + "##regex").c_str(), &search.regex);
    ImGui::SameLine();
    const bool close = button(theme::icon_text(theme::Icon::Close), "close");

    // A new search text or option: the first match of the new list is
    // selected once found.
    if (typed.changed || options_changed) search_fields_changed(tab);
    // The list grows a few milliseconds a frame until it is complete.
    SearchFrame progress = advance_search(app, tab, app.searches.frame_wait);
    // Enter steps on, Shift+Enter back; the keyboard stays in the field.
    for (int i = 0; i < typed.submits; ++i) next_match(tab, false);
    for (int i = 0; i < typed.back_submits; ++i) previous_match(tab, false);
    const std::size_t count = search.matches.ranges.size();
    // While the search thread is still looking, the counter ends in "…".
    const char* searching = search.matches.complete ? "" : "\u2026";

    if (count == 0) {
        widgets::label_styled(search.matches.complete ? app.texts.tr("desktop.editor.noMatch") : searching,
                              theme::TextStyle::Small);
    } else {
        const std::size_t current = std::min(search.current_match, count - 1);
        widgets::label_styled(app.texts.tr("desktop.editor.matchCount", {{"current", std::to_string(current + 1)},
                                                                         {"total", std::to_string(count)}}) +
                                  searching,
                              theme::TextStyle::Small);
        ImGui::SameLine();
        if (button(theme::icon_text(theme::Icon::Previous), "previous")) previous_match(tab);
        ImGui::SameLine();
        if (button(theme::icon_text(theme::Icon::Next), "next")) next_match(tab);
    }

    if (search.replace_mode) {
        const std::string replace_hint = app.texts.tr("desktop.editor.replacePlaceholder");
        field.hint = replace_hint;
        field.take_focus = false;  // the keyboard stays in the search field
        widgets::single_line_field(ui, "tl-replace-" + id, search.replace_text, field);
        ImGui::SameLine();
        ImGui::BeginDisabled(count == 0 || replace_all_running(tab));
        const bool one = button(app.texts.tr("desktop.editor.replaceOne"), "replace-one");
        ImGui::SameLine();
        const bool all = button(app.texts.tr("desktop.editor.replaceAll"), "replace-all");
        ImGui::EndDisabled();
        std::optional<TextSplice> edit;
        if (one) edit = replace_current_match(app, tab);
        if (all) edit = replace_all_matches(app, tab);
        if (edit) progress.edit = std::move(edit);
        if (all && replace_all_running(tab)) progress.busy = true;
    }

    ImGui::EndGroup();
    ImGui::Unindent(kInnerMargin);
    const ImGuiStyle& style = ImGui::GetStyle();
    const ImVec2 frame_max(ImGui::GetItemRectMax().x + kInnerMargin, ImGui::GetItemRectMax().y + kInnerMargin);
    widgets::pixel_frame(ImGui::GetWindowDrawList(), frame_min, frame_max, ImGui::GetColorU32(ImGuiCol_Border),
                         style.FrameRounding);
    ImGui::Dummy(ImVec2(0, kInnerMargin - style.ItemSpacing.y));
    ImGui::PopID();
    ImGui::PopID();

    // A replacement in a normal text is an edit of its editor (one step of
    // its undo); the bar is drawn before the editor, which shows it at once.
    if (progress.edit) edit_in_code_editor(app, tab, ui, *progress.edit);
    if (progress.busy) app.request_repaint();
    if (close) search.open = false;
}

}  // namespace tl::app::pages
