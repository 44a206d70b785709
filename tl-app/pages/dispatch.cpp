/*
 * Draws the active tab's page and gives each tool its icon, both looked up in one fixed table that
 * is indexed by the tool's enum value. A compile-time check keeps the rows in enum order, so that
 * indexing by value finds the right row. Pages that are marked as scrolling are drawn inside a
 * child region of their own, and the others do their own layout.
 */
#include "pages/dispatch.hpp"

#include <imgui.h>

#include <array>

#include "pages/convert/convert_page.hpp"
#include "pages/diff/diff_page.hpp"
#include "pages/history/history_page.hpp"
#include "pages/home/home_page.hpp"
#include "pages/jsonpath/jsonpath_page.hpp"
#include "pages/tool_frame/tool_frame.hpp"
#include "pages/utilities/utilities_page.hpp"
#include "widgets/layout.hpp"

namespace tl::app::pages {

namespace {

using PageEntry = void (*)(AppState&, widgets::UiContext&);

// What the window shows of a tool: its icon and its page. (Its key, texts
// and group are the model's row of the tool.)
struct ToolPage {
    ToolKind tool;
    theme::Icon icon;
    PageEntry draw;
    bool scrolls;  // drawn inside a vertical scroll area of its own
};

// In ToolKind order.
constexpr std::array<ToolPage, kToolKindCount> kToolPages = {{
    {.tool = ToolKind::Home, .icon = theme::Icon::Home, .draw = home_page_ui, .scrolls = true},
    {.tool = ToolKind::Parse, .icon = theme::Icon::ParseTool, .draw = tool_frame_ui, .scrolls = false},
    {.tool = ToolKind::Minify, .icon = theme::Icon::Minify, .draw = tool_frame_ui, .scrolls = false},
    {.tool = ToolKind::Editor, .icon = theme::Icon::EditorTool, .draw = tool_frame_ui, .scrolls = false},
    {.tool = ToolKind::Json5, .icon = theme::Icon::Json5Tool, .draw = tool_frame_ui, .scrolls = false},
    {.tool = ToolKind::Convert, .icon = theme::Icon::ConvertTool, .draw = convert_page_ui, .scrolls = false},
    {.tool = ToolKind::Diff, .icon = theme::Icon::DiffTool, .draw = diff_page_ui, .scrolls = false},
    {.tool = ToolKind::JsonPath, .icon = theme::Icon::Query, .draw = jsonpath_page_ui, .scrolls = false},
    {.tool = ToolKind::History, .icon = theme::Icon::HistoryTool, .draw = history_page_ui, .scrolls = false},
    {.tool = ToolKind::Utilities, .icon = theme::Icon::UtilitiesTool, .draw = utilities_page_ui, .scrolls = true},
}};

// Row i must hold the tool whose value is i. A row that is added, dropped or moved in the table
// therefore fails the build.
constexpr bool in_tool_order() {
    for (std::size_t i = 0; i < kToolPages.size(); ++i) {
        if (static_cast<std::size_t>(kToolPages[i].tool) != i) return false;
    }
    return true;
}
static_assert(in_tool_order(), "one page row per tool, in ToolKind order");

const ToolPage& tool_page(ToolKind tool) {
    const auto index = static_cast<std::size_t>(tool);
    // An out-of-range value falls back to the Parse row instead of reading past the table. With
    // the 10 rows, index 12 gives Parse's row.
    return kToolPages[index < kToolPages.size() ? index : static_cast<std::size_t>(ToolKind::Parse)];
}

}  // namespace

theme::Icon tool_icon(ToolKind tool) { return tool_page(tool).icon; }

void active_page_ui(AppState& app, widgets::UiContext& ui) {
    const Tab* tab = app.tabs.active();
    if (!tab) {
        widgets::label_centered(app.texts.tr("desktop.messages.noActiveTab"));
        return;
    }
    const ToolPage& page = tool_page(tab->tool);
    if (!page.scrolls) {
        page.draw(app, ui);
        return;
    }
    // EndChild is called whether or not BeginChild returned true, since the toolkit needs every
    // begin paired. A zero size fills the rest of the region.
    if (ImGui::BeginChild("tl-page-scroll", ImVec2(0, 0), false)) page.draw(app, ui);
    ImGui::EndChild();
}

}  // namespace tl::app::pages
