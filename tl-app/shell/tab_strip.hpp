// The tab strip: one button per tab with its close button, and the new-tab
// button; the clicks are applied after the row is drawn.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "tl/app/app_state.hpp"
#include "tl/app/tab_strip.hpp"

namespace tl::app::shell {

void tab_strip_ui(AppState& app);

// What the row shows of one tab, copied before drawing.
struct TabEntry {
    std::string title;
    std::string label;  // the title, with " •" when changed
    std::size_t index = 0;
    std::uint64_t id = 0;
};

// Draws the row from the entries and records what was clicked; touches no
// application state.
void tab_buttons_ui(const std::vector<TabEntry>& entries, std::optional<std::size_t> active, TabStripClicks& clicks);

}  // namespace tl::app::shell
