/*
 * AppState's tab operations. open_tool reuses a tab of the same tool, while a new parse tab is
 * always added. Closing cancels the tab's job by id before the tab is removed.
 */
#include "tl/app/app/app_state.hpp"

namespace tl::app {

using core::IndentStyle;

// The active tab's indent carries over to a new tab; with no active tab, the indent size from the
// settings is used.
IndentStyle AppState::opening_indent() const {
    if (const Tab* tab = tabs.active()) return tab->indent;
    return core::indent_from_size(prefs.settings().indent_size);
}

std::uint64_t AppState::open_tool(ToolKind tool) {
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        if (tabs.all()[i].tool == tool) {
            tabs.activate(i);
            return tabs.all()[i].id;
        }
    }
    // Only when no tab has this tool is a new one opened.
    return tabs.open(tool, tool_title(tool), opening_indent(), prefs.settings().sort_keys);
}

// Always a new tab, with the settings indent rather than the active tab's.
std::uint64_t AppState::open_new_parse_tab() {
    return tabs.open(ToolKind::Parse, tool_title(ToolKind::Parse), core::indent_from_size(prefs.settings().indent_size),
                     prefs.settings().sort_keys);
}

void AppState::close_tab(std::size_t index) {
    if (index >= tabs.size()) return;
    // Cancelled while the id can still be read from the tab.
    jobs.cancel(tabs.all()[index].id);
    tabs.remove(index);
}

void AppState::set_tab_input(Tab& tab, std::string text) { set_tab_text(tab, std::move(text), now()); }

void AppState::input_edited(Tab& tab) {
    schedule_validation(tab, now());
    classify_edited_text(tab);
}

void AppState::refuse_oversized_edit() { push_toast(ToastKind::Error, texts.tr("desktop.messages.oversizedRejected")); }

}  // namespace tl::app
