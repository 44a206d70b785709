/*
 * Builds tab button labels and applies one frame's tab strip clicks in the order select, close,
 * then new tab.
 */
#include "tl/app/shell/tab_strip.hpp"

namespace tl::app {

std::string tab_button_label(const Tab& tab) {
    std::string label = tab_title_label(tab);
    // A changed tab gets a trailing marker after a space.
    if (tab.changed) label += " \xE2\x80\xA2";
    return label;
}

void apply_tab_strip_clicks(AppState& app, const TabStripClicks& clicks) {
    if (clicks.select) app.tabs.activate(*clicks.select);
    // The close index is checked against the tab count before the tab is closed.
    if (clicks.close && *clicks.close < app.tabs.all().size()) app.close_tab(*clicks.close);
    if (clicks.new_tab) app.open_new_parse_tab();
}

}  // namespace tl::app
