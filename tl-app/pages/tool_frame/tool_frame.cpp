#include "pages/tool_frame/tool_frame.hpp"

#include <imgui.h>

#include <algorithm>
#include <string>
#include <vector>

#include "pages/editor_pane/editor_pane.hpp"
#include "pages/tool_frame/result_panel.hpp"
#include "pages/tool_frame/tool_actions.hpp"
#include "theme/icons.hpp"
#include "widgets/fitted_label.hpp"
#include "widgets/framed_items.hpp"
#include "widgets/layout.hpp"

namespace tl::app::pages {

namespace {

constexpr float kColumnGap = 12.0f;

constexpr ResultView kViews[] = {ResultView::Text, ResultView::Tree, ResultView::Table};

std::string_view view_label_key(ResultView view) {
    switch (view) {
        case ResultView::Tree: return "desktop.views.tree";
        case ResultView::Table: return "desktop.views.table";
        default: return "desktop.views.text";
    }
}

// The heading, then the actions at the right end of the row. The toolkit
// lays out left to right only: the buttons are measured first, the
// description gets the room left before them (cut with "…" when it does
// not fit), then the buttons are placed so the last one ends at the right
// edge.
void title_row_ui(AppState& app, std::string_view title, std::string_view description, ToolKind tool) {
    std::vector<ToolAction> actions = tool_actions(tool);
    std::reverse(actions.begin(), actions.end());  // drawn left to right
    std::vector<std::string> labels;
    float total = 0;
    for (const ToolAction& action : actions) {
        labels.push_back(theme::icon_label_text(action.icon, app.texts.tr(action.label_key)));
        total += widgets::button_width(labels.back());
    }
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    total += spacing * static_cast<float>(actions.size() - 1);

    // One row, each item centred on it: the heading is the tallest, the
    // description and the buttons sit on its middle.
    const float heading = widgets::text_line_height(theme::TextStyle::Heading);
    const float small = widgets::text_line_height(theme::TextStyle::Small);
    const float button = ImGui::GetFrameHeight();
    widgets::CentredRow row(std::max({heading, small, button}));
    // The title gives way first (cut with "…"), so the buttons stay in the
    // window whatever its length.
    const float right = ImGui::GetWindowContentRegionMax().x - total - spacing;
    row.next(heading);
    widgets::label_fitted(title, right - ImGui::GetCursorPosX(), theme::TextStyle::Heading);
    if (!description.empty()) {
        row.next(small);
        const float room = right - ImGui::GetCursorPosX();
        widgets::label_fitted(description, room, theme::TextStyle::Small);
    }
    row.next(button);
    widgets::align_right(total);
    for (std::size_t i = 0; i < actions.size(); ++i) {
        if (i > 0) row.next(button);
        ImGui::PushID(static_cast<int>(i));
        // Catalogue texts and icons only: fixed texts, never the user's.
        const bool clicked = widgets::button(labels[i].c_str());
        ImGui::PopID();
        if (clicked) actions[i].run(app);
    }
}

void view_switcher_ui(AppState& app, Tab& tab) {
    for (std::size_t i = 0; i < std::size(kViews); ++i) {
        const ResultView view = kViews[i];
        if (i > 0) ImGui::SameLine();
        const std::string text =
            theme::icon_label_text(theme::result_view_icon(view), app.texts.tr(view_label_key(view)));
        ImGui::PushID(static_cast<int>(i));
        const ImVec2 size = ImGui::CalcTextSize(text.c_str());
        if (widgets::selectable(text.c_str(), tab.result_view == view, ImGuiSelectableFlags_None, size)) {
            tab.result_view = view;
        }
        ImGui::PopID();
    }
}

}  // namespace

float column_width(float available) { return std::max((available - kColumnGap) * 0.5f, 80.0f); }

void column_separator() {
    // The line is one point wide, in the middle of the gap.
    widgets::vertical_separator(kColumnGap / 2, kColumnGap / 2 - 1);
}

void tool_header_ui(std::string_view title, std::string_view description) {
    // Both fit in the row: the title first, the description in what is
    // left, centred on the title's middle.
    const float heading = widgets::text_line_height(theme::TextStyle::Heading);
    const float small = widgets::text_line_height(theme::TextStyle::Small);
    widgets::CentredRow row(std::max(heading, small));
    const float right = ImGui::GetWindowContentRegionMax().x;
    row.next(heading);
    widgets::label_fitted(title, right - ImGui::GetCursorPosX(), theme::TextStyle::Heading);
    if (!description.empty()) {
        row.next(small);
        widgets::label_fitted(description, right - ImGui::GetCursorPosX(), theme::TextStyle::Small);
    }
}

void tool_columns_ui(AppState& app, widgets::UiContext& ui) {
    const ImVec2 available = ImGui::GetContentRegionAvail();
    const float width = column_width(available.x);
    if (ImGui::BeginChild("tl-input-pane", ImVec2(width, available.y), false)) {
        if (Tab* tab = app.tabs.active()) editor_ui(app, *tab, ui);
    }
    ImGui::EndChild();
    column_separator();
    if (ImGui::BeginChild("tl-result-panel", ImVec2(width, available.y), false)) {
        if (Tab* tab = app.tabs.active()) result_panel_ui(app, *tab);
    }
    ImGui::EndChild();
}

void tool_frame_ui(AppState& app, widgets::UiContext& ui) {
    Tab* tab = app.tabs.active();
    if (!tab) return;
    // The heading is a copy as shown: an action below may change the tab's
    // title.
    const std::string title = tab_title_label(*tab);
    const std::string description = app.texts.tr(tool_description_key(tab->tool));
    title_row_ui(app, title, description, tab->tool);
    // An action may have changed the tabs: look the active one up again.
    tab = app.tabs.active();
    if (!tab) return;
    view_switcher_ui(app, *tab);
    widgets::separator();
    tool_columns_ui(app, ui);
}

}  // namespace tl::app::pages
