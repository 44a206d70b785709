// The tab strip: one button per tab with its close button, in a row that
// scrolls sideways when the tabs do not fit (no bar; a "…" marks a cut
// edge), and the new-tab button beside it; the clicks are applied after the
// row is drawn.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tl/app/app/app_state.hpp"
#include "tl/app/shell/tab_strip.hpp"

namespace tl::app::shell {

// What the strip remembers between frames: what it last brought into view
// and how far the row was scrolled. The active tab is scrolled into view
// when it, the number of tabs or the strip's width changed; otherwise the
// user's scrolling stands.
struct TabStripView {
    std::optional<std::uint64_t> active_id;
    std::size_t count = 0;
    float width = 0;
    float scroll = 0;
};

// Draws the strip and applies its clicks. Returns true when a click
// changed the tabs: the row drawn in this frame shows them as they were,
// and the next frame shows the change (the active tab scrolled into view).
bool tab_strip_ui(AppState& app, TabStripView& view);

// What the row shows of one tab, copied before drawing.
struct TabEntry {
    std::string title;  // whole (past 2,000 characters cut): the tooltips
    std::string label;  // as shown: the title, cut with "…" when it does
                        // not fit the strip, and " •" when changed
    std::size_t index = 0;
    std::uint64_t id = 0;
    bool cut = false;  // the label shows only part of the title
};

// The left and right ends of a tab (its button and close button) in the
// row, from the row's start.
struct TabExtent {
    float left = 0;
    float right = 0;
};

// The entries of the tabs, their labels no wider than `max_label` points.
std::vector<TabEntry> tab_entries(const AppState& app, float max_label);

// Draws the tabs from the entries and records what was clicked; touches no
// application state.
void tab_buttons_ui(const std::vector<TabEntry>& entries, std::optional<std::size_t> active, TabStripClicks& clicks);

// Where each entry lies in the row tab_buttons_ui draws.
std::vector<TabExtent> tab_extents(const std::vector<TabEntry>& entries);

// The scroll that shows [left, right] of a row in `visible` points, moved
// the least from `scroll`, with `margin` points beside it in view (where the
// sign of a cut edge goes; none before the row's first tab).
float scroll_to_show(const TabExtent& extent, float scroll, float visible, float margin = 0.0f);

}  // namespace tl::app::shell
