#include "pages/history/history_page.hpp"

#include <imgui.h>

#include <algorithm>
#include <string>

#include "theme/icons.hpp"
#include "tl/app/pages/history_page.hpp"
#include "widgets/fitted_label.hpp"
#include "widgets/framed_items.hpp"
#include "widgets/layout.hpp"
#include "widgets/text_field.hpp"

namespace tl::app::pages {

using platform::HistoryRecord;

namespace {

constexpr float kQueryFieldWidth = 260.0f;
constexpr float kRowHeight = 24.0f;
// The smallest widths of the tool, time, size and action columns.
constexpr float kToolMinWidth = 120.0f;
constexpr float kTimeMinWidth = 140.0f;
constexpr float kSizeMinWidth = 80.0f;
constexpr float kActionsMinWidth = 130.0f;
// A narrow page cuts the title first, down to this; it gives way before any
// other column, so that the buttons stay in view.
constexpr float kTitleFloor = 48.0f;

// The search row. Typing does not search: only the query button does.
// Returns whether the query button was clicked.
bool history_bar_ui(AppState& app, widgets::UiContext& ui) {
    const std::string hint = app.texts.tr("desktop.history.searchPlaceholder");
    const std::string query = theme::icon_label_text(theme::Icon::Query, app.texts.tr("actions.query"));
    const std::string clear = theme::icon_label_text(theme::Icon::ClearAll, app.texts.tr("actions.clearAll"));
    widgets::FieldOptions options;
    options.width = kQueryFieldWidth;
    options.hint = hint;
    widgets::single_line_field(ui, "tl-history-query", app.history.query, options);
    ImGui::SameLine();
    const bool reload = widgets::button(query.c_str());
    ImGui::SameLine();
    if (widgets::button(clear.c_str())) app.history.clear_confirmation_open = true;
    return reload;
}

// The labels every row shares, translated once a frame.
struct RowLabels {
    std::string restore;
    std::string remove;
};

void history_row_ui(const AppState& app, const HistoryRecord& record, const RowLabels& labels, const SystemTime& time,
                    HistoryRowRequests& requests) {
    const HistoryRowTexts texts = history_row_texts(app, record, time);
    ImGui::TableNextColumn();
    widgets::label_fitted(texts.tool, ImGui::GetContentRegionAvail().x, theme::TextStyle::Monospace);
    ImGui::TableNextColumn();
    // Cut with "…" to the column (and past 2,000 characters): the record
    // keeps the whole title.
    widgets::label_fitted(record.title, ImGui::GetContentRegionAvail().x, theme::TextStyle::Body);
    ImGui::TableNextColumn();
    widgets::label_weak(texts.time);
    ImGui::TableNextColumn();
    widgets::label_weak(texts.size);
    ImGui::TableNextColumn();
    const std::string id = std::to_string(record.id);
    ImGui::PushID(id.c_str());
    if (widgets::small_button(labels.restore.c_str())) requests.restore = record;
    ImGui::SameLine();
    if (widgets::small_button(labels.remove.c_str())) requests.erase = record.id;
    ImGui::PopID();
}

// The widest of the texts, at least `minimum`.
float fitted_width(float minimum, std::initializer_list<float> widths) {
    float width = minimum;
    for (float w : widths) width = std::max(width, w);
    return width;
}

// The rows in a scrolled table; only the rows in view are laid out.
void history_table_ui(const AppState& app, const SystemTime& time, HistoryRowRequests& requests) {
    const auto& rows = app.history.rows();
    const RowLabels labels{theme::icon_label_text(theme::Icon::Restore, app.texts.tr("actions.restore")),
                           theme::icon_label_text(theme::Icon::Delete, app.texts.tr("actions.delete"))};
    // Fixed columns fit what any row can show: a tool title, a time, a size.
    float tool_width = kToolMinWidth;
    {
        widgets::ScopedTextStyle mono(theme::TextStyle::Monospace);
        for (ToolKind tool : kTools)
            tool_width = std::max(tool_width, widgets::text_width(app.texts.tr(tool_title_key(tool))));
    }
    const float time_width = fitted_width(kTimeMinWidth, {widgets::text_width("-0000-00-00 00:00")});
    const float size_width = fitted_width(kSizeMinWidth, {widgets::text_width("-1023.99 KB")});
    const float actions_width =
        fitted_width(kActionsMinWidth, {widgets::row_width({widgets::small_button_width(labels.restore),
                                                            widgets::small_button_width(labels.remove)})});
    // Columns without borders are parted by a cell padding on either side.
    const float gaps = ImGui::GetStyle().CellPadding.x * 2.0f * 4.0f;
    const float rest = time_width + size_width + actions_width + gaps;
    // A narrow page takes its room from the title first (cut with "…"),
    // then from the tool down to its smallest width; only past that does
    // the table scroll sideways.
    const float available = ImGui::GetContentRegionAvail().x - ImGui::GetStyle().ScrollbarSize;
    tool_width = std::clamp(available - rest - kTitleFloor, std::min(kToolMinWidth, tool_width), tool_width);
    ImGuiTableFlags flags = ImGuiTableFlags_RowBg | ImGuiTableFlags_ScrollY;
    float inner_width = 0.0f;
    if (available - rest - tool_width < kTitleFloor) {
        flags |= ImGuiTableFlags_ScrollX;
        inner_width = rest + tool_width + kTitleFloor;
    }
    if (!ImGui::BeginTable("tl-history-table", 5, flags, ImVec2(0.0f, 0.0f), inner_width)) return;
    ImGui::TableSetupColumn("tool", ImGuiTableColumnFlags_WidthFixed, tool_width);
    ImGui::TableSetupColumn("title", ImGuiTableColumnFlags_WidthStretch);
    ImGui::TableSetupColumn("time", ImGuiTableColumnFlags_WidthFixed, time_width);
    ImGui::TableSetupColumn("size", ImGuiTableColumnFlags_WidthFixed, size_width);
    ImGui::TableSetupColumn("actions", ImGuiTableColumnFlags_WidthFixed, actions_width);
    ImGuiListClipper clipper;
    clipper.Begin(static_cast<int>(rows.size()));
    while (clipper.Step()) {
        for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) {
            ImGui::TableNextRow(ImGuiTableRowFlags_None, kRowHeight);
            history_row_ui(app, rows[static_cast<std::size_t>(i)], labels, time, requests);
        }
    }
    ImGui::EndTable();
}

// The clear-all confirmation window.
ClearConfirmation history_clear_window_ui(const AppState& app) {
    ClearConfirmation outcome;
    bool open = true;
    const std::string title = app.texts.tr("actions.clearAll");
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(viewport->GetCenter(), ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
    constexpr ImGuiWindowFlags flags =
        ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_AlwaysAutoResize;
    if (ImGui::Begin(title.c_str(), &open, flags)) {
        widgets::label(app.texts.tr("desktop.history.clearConfirm"));
        if (widgets::button(app.texts.tr("desktop.history.confirm").c_str())) outcome.confirmed = true;
        ImGui::SameLine();
        const std::string close = theme::icon_label_text(theme::Icon::Close, app.texts.tr("actions.close"));
        if (widgets::button(close.c_str())) outcome.closed = true;
    }
    ImGui::End();
    if (!open) outcome.closed = true;
    return outcome;
}

}  // namespace

void history_page_ui(AppState& app, widgets::UiContext& ui) { history_page_ui(app, ui, LocalSystemTime()); }

void history_page_ui(AppState& app, widgets::UiContext& ui, const SystemTime& time) {
    widgets::label_styled(app.texts.tr("titles.history"), theme::TextStyle::Heading);
    widgets::label_weak(app.texts.tr("tools.history.description"));
    ImGui::Dummy(ImVec2(0.0f, 4.0f));
    load_history_on_first_show(app);

    widgets::separator();
    if (history_bar_ui(app, ui)) app.reload_history();

    HistoryRowRequests requests;
    if (!app.history.rows().empty()) {
        history_table_ui(app, time, requests);
    } else {
        widgets::label_weak(history_empty_text(app));
    }
    run_history_row_requests(app, std::move(requests));

    if (app.history.clear_confirmation_open) run_clear_confirmation(app, history_clear_window_ui(app));
}

}  // namespace tl::app::pages
