#include "pages/diff/diff_page.hpp"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <climits>
#include <optional>
#include <string>

#include "pages/editor_pane/editor_pane.hpp"
#include "pages/tool_frame/tool_frame.hpp"
#include "theme/icons.hpp"
#include "theme/palette.hpp"
#include "theme/theme.hpp"
#include "tl/app/pages/diff_page.hpp"
#include "widgets/fitted_label.hpp"
#include "widgets/framed_items.hpp"
#include "widgets/layout.hpp"
#include "widgets/text_field.hpp"

namespace tl::app::pages {

namespace {

using theme::Icon;

// The list's area grows with its rows up to this height, then scrolls.
constexpr float kListMaxHeight = 150.0f;
constexpr int kRightFieldRows = 20;
// The identical text keeps its green in both themes.
constexpr ImU32 kIdenticalColor = IM_COL32(43, 164, 113, 255);

// The page's texts, translated anew every frame.
struct DiffTexts {
    std::string left;
    std::string right;
    std::string compare;
    std::string previous;
    std::string next;
    std::string copy;
    std::string hint;
    std::string identical;
    std::string no_selection;
    std::string summary;
    std::string position;
    // The widest the position and the summary are measured at (two-digit
    // counts), before there are any differences too.
    std::string position_room;
    std::string summary_room;
    std::array<std::string, 3> kinds;  // by DiffKind
};

DiffTexts diff_texts(const AppState& app, const DiffPageState& state) {
    DiffTexts t;
    t.left = app.texts.tr("desktop.diff.left");
    t.right = app.texts.tr("desktop.diff.right");
    t.compare = theme::icon_label_text(Icon::Run, app.texts.tr("actions.compare"));
    t.previous = theme::icon_label_text(Icon::Previous, app.texts.tr("actions.previous"));
    t.next = theme::icon_label_text(Icon::Next, app.texts.tr("actions.next"));
    t.copy = theme::icon_label_text(Icon::Copy, app.texts.tr("actions.copyResult"));
    t.hint = app.texts.tr("desktop.diff.hint");
    t.identical = app.texts.tr("desktop.diff.identical");
    t.no_selection = app.texts.tr("desktop.diff.noSelection");
    t.summary = app.texts.tr("desktop.diff.summary", {{"count", std::to_string(state.differences.size())}});
    t.position = diff_position_text(app, state);
    t.position_room = app.texts.tr("desktop.diff.position", {{"current", "88"}, {"total", "88"}});
    t.summary_room = app.texts.tr("desktop.diff.summary", {{"count", "88"}});
    for (core::DiffKind kind : {core::DiffKind::Added, core::DiffKind::Removed, core::DiffKind::Changed}) {
        t.kinds[static_cast<std::size_t>(kind)] = app.texts.tr(diff_kind_label_key(kind));
    }
    return t;
}

ImU32 kind_color(core::DiffKind kind) {
    switch (kind) {
        case core::DiffKind::Added: return theme::color_u32(theme::palette::success);
        case core::DiffKind::Removed: return theme::color_u32(theme::palette::error);
        case core::DiffKind::Changed: return theme::color_u32(theme::palette::changed);
    }
    return theme::color_u32(theme::palette::changed);
}

// The toolbar's controls, each placed on the row by `row`: the compare
// button and, while there are differences, the stepping buttons, the
// position, the summary and the copy button.
DiffClicks diff_controls_ui(widgets::CentredRow& row, const DiffTexts& texts, const DiffPageState& state) {
    DiffClicks clicks;
    const float button = ImGui::GetFrameHeight();
    const float text = ImGui::GetTextLineHeight();
    row.next(button);
    clicks.compare = widgets::button(texts.compare.c_str());
    if (state.differences.empty()) return clicks;
    row.next(button);
    clicks.previous = widgets::button(texts.previous.c_str());
    row.next(button);
    clicks.next = widgets::button(texts.next.c_str());
    row.next(text);
    widgets::label(texts.position);
    row.next(text);
    widgets::label(texts.summary);
    row.next(button);
    clicks.copy = widgets::button(texts.copy.c_str());
    return clicks;
}

// The heading, then the controls. They are measured as if every one were
// shown, with room for two-digit counts, so a compare adds controls beside
// the compare button without moving it or the heading. When the heading
// and the controls do not share the row, the controls take a row of their
// own under it.
DiffClicks diff_toolbar_ui(std::string_view title, const DiffTexts& texts, const DiffPageState& state) {
    const float heading = widgets::text_line_height(theme::TextStyle::Heading);
    const float button = ImGui::GetFrameHeight();
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    const float position = std::max(widgets::text_width(texts.position), widgets::text_width(texts.position_room));
    const float summary = std::max(widgets::text_width(texts.summary), widgets::text_width(texts.summary_room));
    const float controls =
        widgets::row_width({widgets::button_width(texts.compare), widgets::button_width(texts.previous),
                            widgets::button_width(texts.next), position, summary, widgets::button_width(texts.copy)});
    const float room = ImGui::GetWindowContentRegionMax().x - ImGui::GetCursorPosX();
    const float title_width = widgets::fitted_text_width(title, theme::TextStyle::Heading);
    if (widgets::fit_heading_row(title_width, controls, 0.0f, room, spacing).controls_below) {
        {
            widgets::CentredRow row(heading);
            row.next(heading);
            widgets::label_fitted(title, room, theme::TextStyle::Heading);
        }
        widgets::CentredRow row(std::max(button, ImGui::GetTextLineHeight()));
        return diff_controls_ui(row, texts, state);
    }
    widgets::CentredRow row(std::max(heading, button));
    row.next(heading);
    widgets::label_fitted(title, title_width, theme::TextStyle::Heading);
    return diff_controls_ui(row, texts, state);
}

// One selectable row per difference; only the rows in view are laid out. A
// click selects that difference once the rows are drawn.
void diff_change_list_ui(const std::vector<core::DiffEntry>& differences, std::size_t& selected,
                         const DiffTexts& texts) {
    if (differences.empty()) {
        widgets::label_weak(texts.no_selection);
        return;
    }
    std::optional<std::size_t> clicked;
    ImGuiListClipper clipper;
    clipper.Begin(static_cast<int>(std::min<std::size_t>(differences.size(), INT_MAX)),
                  ImGui::GetTextLineHeightWithSpacing());
    while (clipper.Step()) {
        for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) {
            const auto index = static_cast<std::size_t>(i);
            const core::DiffEntry& entry = differences[index];
            const std::string text = diff_row_text(texts.kinds[static_cast<std::size_t>(entry.kind)], entry);
            ImGui::PushID(i);
            // The text is drawn over an empty-labelled selectable: a path
            // is user text, never an ImGui label.
            const ImVec2 at = ImGui::GetCursorPos();
            if (widgets::selectable("##tl-diff-row", index == selected, ImGuiSelectableFlags_None,
                                    ImVec2(widgets::text_width(text), 0.0f))) {
                clicked = index;
            }
            ImGui::SetCursorPos(at);
            // On the selection's accent the text takes the selection stroke's colour.
            widgets::label_colored(text, widgets::item_text_color(index == selected, kind_color(entry.kind)));
            ImGui::PopID();
        }
    }
    if (clicked) selected = *clicked;
}

// The path and the previews of one difference, wrapping as a row.
void diff_detail_ui(const AppState& app, const core::DiffEntry& entry) {
    widgets::WrapRow row;
    {
        const std::string path = app.texts.tr("desktop.diff.path", {{"path", diff_path_display(entry)}});
        row.next(widgets::fitted_text_width(path, theme::TextStyle::Small));
        // The small path stands on the values' baseline.
        widgets::label_on_baseline(path, theme::TextStyle::Small, theme::TextStyle::Monospace);
    }
    widgets::ScopedTextStyle mono(theme::TextStyle::Monospace);
    for (const auto& [sign, value] : {std::pair{"- ", &entry.before}, std::pair{"+ ", &entry.after}}) {
        if (!*value) continue;
        const std::string text = sign + diff_value_preview(**value);
        row.next(widgets::text_width(text));
        widgets::label(text);
    }
}

// The tab's input on the left, the right text on the right.
void diff_columns_ui(AppState& app, widgets::UiContext& ui, Tab& tab, const DiffTexts& texts) {
    const ImVec2 avail = ImGui::GetContentRegionAvail();
    const float width = column_width(avail.x);
    const std::string id = std::to_string(tab.id);
    if (ImGui::BeginChild(("tl-diff-left-" + id).c_str(), ImVec2(width, avail.y))) {
        widgets::label_styled(texts.left, theme::TextStyle::Small);
        editor_ui(app, tab, ui);
    }
    ImGui::EndChild();
    column_separator();
    if (ImGui::BeginChild(("tl-diff-right-" + id).c_str(), ImVec2(width, avail.y))) {
        widgets::label_styled(texts.right, theme::TextStyle::Small);
        if (ImGui::BeginChild("tl-diff-right-scroll")) {
            widgets::FieldOptions options;
            options.rows = kRightFieldRows;
            // Up to 64 MiB: the field learns of replacements from the
            // version instead of comparing the text every frame.
            options.version = tab.diff.right_version;
            widgets::multi_line_field(ui, "tl-diff-right-text-" + id, tab.diff.right_text, options);
        }
        ImGui::EndChild();
    }
    ImGui::EndChild();
}

}  // namespace

void diff_page_ui(AppState& app, widgets::UiContext& ui) {
    Tab* tab = app.tabs.active();
    if (!tab) return;
    // A copy as shown: an action may change the tab.
    const std::string title = tab_title_label(*tab);
    DiffPageState& state = tab->diff;
    const DiffTexts texts = diff_texts(app, state);

    const DiffClicks clicks = diff_toolbar_ui(title, texts, state);
    // Acted on before the rest is drawn, which thus shows the outcome in
    // this frame.
    run_diff_clicks(app, *tab, clicks);

    if (state.compared && state.differences.empty() && !state.error) {
        widgets::label_colored(texts.identical, kIdenticalColor);
    } else if (!state.compared) {
        widgets::label_styled(texts.hint, theme::TextStyle::Small);
    }

    // As high as its rows (or the empty text), at most 150 px.
    const auto rows = static_cast<float>(std::max<std::size_t>(state.differences.size(), 1));
    const float list_height = std::min(kListMaxHeight, rows * ImGui::GetTextLineHeightWithSpacing());
    if (ImGui::BeginChild(("tl-diff-list-" + std::to_string(tab->id)).c_str(), ImVec2(0.0f, list_height))) {
        diff_change_list_ui(state.differences, state.selected, texts);
    }
    ImGui::EndChild();

    if (state.selected < state.differences.size()) diff_detail_ui(app, state.differences[state.selected]);
    widgets::separator();
    diff_columns_ui(app, ui, *tab, texts);
}

}  // namespace tl::app::pages
