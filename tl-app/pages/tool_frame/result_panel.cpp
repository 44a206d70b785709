/*
 * Draws the result column of a tool tab: an optional byte-size summary, then one of three views
 * chosen by the tab's result_view. The text view shows the tab's output through the large-text
 * widget. The tree view rebuilds the tab's tree rows and then applies whatever the tree widget
 * reported as clicked. The table view gives the table widget row and key callbacks over the
 * document root.
 */
#include "pages/tool_frame/result_panel.hpp"

#include "theme/icons.hpp"
#include "tl/app/views/result_actions.hpp"
#include "tl/app/views/table_rows.hpp"
#include "tl/app/views/tree_rows.hpp"
#include "widgets/empty_dash.hpp"
#include "widgets/large_text_view.hpp"
#include "widgets/layout.hpp"
#include "widgets/table_view.hpp"
#include "widgets/tree_view.hpp"

namespace tl::app::pages {

using core::JsonValue;

namespace {

void tree_panel_ui(AppState& app, Tab& tab) {
    // Rows are refreshed before drawing; the actions read below change them only after this
    // frame's tree is drawn, so their effect shows in the next frame.
    refresh_tree_rows(tab);
    const std::string expand_all = theme::icon_label_text(theme::Icon::ExpandAll, app.texts.tr("parse.expandAll"));
    const std::string collapse_all =
        theme::icon_label_text(theme::Icon::CollapseAll, app.texts.tr("parse.collapseAll"));
    const std::string copy_path = theme::icon_label_text(theme::Icon::Copy, app.texts.tr("tree.copyPath"));
    const widgets::TreeViewAction action =
        widgets::tree_view("tl-tree", tab.id, tab.tree.rows, {expand_all, collapse_all, copy_path});
    if (action.expand_all) expand_all_tree_rows(tab);
    if (action.collapse_all) collapse_all_tree_rows(tab);
    if (action.toggle) toggle_tree_row(tab, *action.toggle);
    if (action.copy) copy_tree_row_path(app, tab, *action.copy);
}

void table_panel_ui(const Tab& tab) {
    const JsonValue* root = tab.document ? &tab.document->root() : nullptr;
    const std::size_t rows = root ? table_row_count(*root) : 0;
    // The keys are measured again for each document the tab shows.
    const auto version =
        static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(tab.document.get())) ^ tab.generation;
    // The lambdas capture the root pointer by value; it is null only when the row count is 0.
    widgets::table_view(
        "tl-table", tab.id, rows, [root](std::size_t i) { return table_row(*root, i); },
        [root](std::size_t i) { return table_row_key(*root, i); }, version);
}

}  // namespace

void result_panel_ui(AppState& app, Tab& tab) {
    if (tab.byte_stats) widgets::label_styled(byte_summary_text(app, *tab.byte_stats), theme::TextStyle::Small);
    switch (tab.result_view) {
        case ResultView::Text:
            if (tab.output.empty()) {
                // An empty output shows the dash rather than an empty text area.
                widgets::label_weak(widgets::kEmptyDash);
            } else {
                widgets::large_text_view(
                    "tl-output-text", tab.id,
                    widgets::LargeText{tab.output.view(), &tab.output_lines, tab.output_version, {}, {}, false});
            }
            break;
        case ResultView::Tree: tree_panel_ui(app, tab); break;
        case ResultView::Table: table_panel_ui(tab); break;
    }
}

}  // namespace tl::app::pages
