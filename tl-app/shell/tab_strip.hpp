// The tab strip: one button per tab with its close button, in a row that
// scrolls sideways when the tabs do not fit, and the new-tab button beside
// it; the clicks are applied after the row is drawn.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tl/app/app_state.hpp"
#include "tl/app/tab_strip.hpp"

namespace tl::app::shell {

// What the strip remembers between frames: what it last brought into view.
// The active tab is scrolled into view when it, the number of tabs or the
// strip's width changed; otherwise the user's scrolling stands.
struct TabStripView {
    std::optional<std::uint64_t> active_id;
    std::size_t count = 0;
    float width = 0;
};

void tab_strip_ui(AppState& app, TabStripView& view);

// What the row shows of one tab, copied before drawing.
struct TabEntry {
    std::string title;  // as shown: cut past 2,000 characters
    std::string label;  // the title, with " •" when changed
    std::size_t index = 0;
    std::uint64_t id = 0;
};

// The left and right ends of a tab (its button and close button) in the
// row, from the row's start.
struct TabExtent {
    float left = 0;
    float right = 0;
};

// Draws the tabs from the entries and records what was clicked; touches no
// application state. Returns where the active tab lies in the row.
std::optional<TabExtent> tab_buttons_ui(const std::vector<TabEntry>& entries, std::optional<std::size_t> active,
                                        TabStripClicks& clicks);

// The width tab_buttons_ui takes for the entries.
float tab_row_width(const std::vector<TabEntry>& entries);

}  // namespace tl::app::shell
