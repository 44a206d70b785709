#include "pages/dispatch.hpp"

#include <imgui.h>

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

struct Page {
    PageEntry draw;
    bool scrolls;  // drawn inside a vertical scroll area of its own
};

// The page of each tool kind, in ToolKind order.
constexpr Page kPages[] = {
    {home_page_ui, true},        // Home
    {tool_frame_ui, false},      // Parse
    {tool_frame_ui, false},      // Minify
    {tool_frame_ui, false},      // Editor
    {tool_frame_ui, false},      // Json5
    {convert_page_ui, false},    // Convert
    {diff_page_ui, false},       // Diff
    {jsonpath_page_ui, false},   // JsonPath
    {history_page_ui, false},    // History
    {utilities_page_ui, true},   // Utilities
};

}  // namespace

void active_page_ui(AppState& app, widgets::UiContext& ui) {
    const Tab* tab = app.tabs.active();
    if (!tab) {
        widgets::label_centered(app.texts.tr("desktop.messages.noActiveTab"));
        return;
    }
    const Page& page = kPages[static_cast<std::size_t>(tab->tool)];
    if (!page.scrolls) {
        page.draw(app, ui);
        return;
    }
    if (ImGui::BeginChild("tl-page-scroll", ImVec2(0, 0), false)) page.draw(app, ui);
    ImGui::EndChild();
}

}  // namespace tl::app::pages
