/*
 * Splits the window into bars and panes and places newly opened windows. compute_shell_layout
 * stacks the top bar (not in focus mode) and the tab strip from the top and the status bar from
 * the bottom, each at least kMinBarHeight. It gives the middle to a side bar on wide layouts and
 * the rest to the central area, so non-finite or negative sizes become zero or minimums.
 * place_opened_window tries candidate spots and keeps the one that leaves the most of every open
 * window's title bar in sight, as measured by title_in_sight.
 */
#include "tl/app/shell/shell_layout.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace tl::app {

bool is_wide_layout(float width) { return width >= kWideLayoutWidth; }

float side_bar_max_width(float width) {
    return std::isfinite(width) ? std::max(width * 0.4f, kSideBarWidth) : kSideBarWidth;
}

namespace {

float bar_height(float measured) { return std::isfinite(measured) ? std::max(measured, kMinBarHeight) : kMinBarHeight; }

float non_negative(float value) { return std::isfinite(value) ? std::max(value, 0.0f) : 0.0f; }

}  // namespace

ShellLayout compute_shell_layout(float x, float y, float width, float height, const BarHeights& measured,
                                 bool focus_mode) {
    ShellLayout layout;
    const float full_width = non_negative(width);
    float top = y;
    float bottom = y + non_negative(height);
    if (!focus_mode) {
        layout.used.top_bar = bar_height(measured.top_bar);
        layout.top_bar = Rect{x, top, full_width, layout.used.top_bar};
        top += layout.used.top_bar;
    }
    layout.used.tab_strip = bar_height(measured.tab_strip);
    layout.tab_strip = Rect{x, top, full_width, layout.used.tab_strip};
    top += layout.used.tab_strip;
    layout.used.status_bar = bar_height(measured.status_bar);
    layout.status_bar = Rect{x, bottom - layout.used.status_bar, full_width, layout.used.status_bar};
    bottom -= layout.used.status_bar;
    // Bars taller than the window leave a middle of zero height rather than a negative one.
    const float middle = std::max(bottom - top, 0.0f);
    float left = x;
    if (!focus_mode && is_wide_layout(width)) {
        const float wanted = std::isfinite(measured.side_bar) ? measured.side_bar : 0.0f;
        // The wanted width is capped at side_bar_max_width, then raised to at least kSideBarWidth
        // and kSideBarMinWidth; with width 1000 the cap is at least 400, so a wanted 500 becomes
        // 400 unless those constants are larger.
        const float side = std::max({kSideBarWidth, kSideBarMinWidth, std::min(wanted, side_bar_max_width(width))});
        layout.used.side_bar = side;
        layout.side_bar = Rect{x, top, side, middle};
        left += side;
    }
    layout.central = Rect{left, top, std::max(x + full_width - left, 0.0f), middle};
    return layout;
}

namespace {

float right(const Rect& r) { return r.x + r.width; }
float bottom(const Rect& r) { return r.y + r.height; }

// Moved the least into `area` (to its top-left corner when larger).
Rect moved_into(Rect r, const Rect& area) {
    // With area x 0 to 100, a rect at x 90 and width 20 moves to 80; with width 120 it goes to
    // min(90, -20) = -20 and then up to 0, the area's left edge.
    r.x = std::max(std::min(r.x, right(area) - r.width), area.x);
    r.y = std::max(std::min(r.y, bottom(area) - r.height), area.y);
    return r;
}

}  // namespace

float title_in_sight(const Rect& window, const std::vector<Rect>& front, float step) {
    // The title bar is hidden where a window in front spans all its height.
    std::vector<std::pair<float, float>> covered;
    for (const Rect& r : front) {
        // Only windows that start at or above this window's top and reach at least `step` below it
        // cover the strip taken as its title bar.
        if (r.y > window.y || bottom(r) < window.y + step) continue;
        const float from = std::max(r.x, window.x);
        const float to = std::min(right(r), right(window));
        if (from < to) covered.emplace_back(from, to);
    }
    std::sort(covered.begin(), covered.end());
    float hidden = 0;
    float reach = window.x;
    // Sorted spans are merged through `reach` so overlaps count once: (10,30) and (20,50) hide 20
    // plus 20, that is 40.
    for (const auto& [from, to] : covered) {
        hidden += std::max(0.0f, to - std::max(from, reach));
        reach = std::max(reach, to);
    }
    return window.width - hidden;
}

Rect place_opened_window(const Rect& window, const std::vector<Rect>& open, const Rect& area, float step) {
    const float w = window.width;
    const float h = window.height;
    // The least of the open windows' title bars left in sight with the
    // window at `r` in front of them all.
    const auto in_sight = [&](const Rect& r) {
        float least = std::numeric_limits<float>::infinity();
        for (std::size_t i = 0; i < open.size(); ++i) {
            std::vector<Rect> front(open.begin() + static_cast<std::ptrdiff_t>(i) + 1, open.end());
            front.push_back(r);
            // Windows later in `open` count as in front of earlier ones. The visible title is
            // divided by the lesser of the window's width and three steps, so 1 means that much is
            // in sight; the least over all windows is kept.
            least = std::min(least, title_in_sight(open[i], front, step) / std::min(open[i].width, 3 * step));
        }
        return least;
    };
    // In order of preference: its own place; cascaded below and right of
    // the lowest and rightmost open window's corner; that row's left and
    // right ends; the room's corners.
    float x = area.x;
    float y = area.y;
    // The cascade point lies one step below and right of the largest x and the largest y among the
    // open windows, which may come from different windows.
    for (const Rect& o : open) {
        x = std::max(x, o.x + step);
        y = std::max(y, o.y + step);
    }
    const Rect cascaded = moved_into(Rect{x, y, w, h}, area);
    std::vector<Rect> candidates = {
        moved_into(window, area),
        cascaded,
        moved_into(Rect{area.x, cascaded.y, w, h}, area),
        moved_into(Rect{right(area) - w, cascaded.y, w, h}, area),
        moved_into(Rect{area.x, area.y, w, h}, area),
        moved_into(Rect{right(area) - w, area.y, w, h}, area),
        moved_into(Rect{area.x, bottom(area) - h, w, h}, area),
        moved_into(Rect{right(area) - w, bottom(area) - h, w, h}, area),
    };
    // Then beside each open window, at its top and at the room's.
    for (const Rect& o : open) {
        for (const float top : {o.y, area.y}) {
            candidates.push_back(moved_into(Rect{right(o) + step, top, w, h}, area));
            candidates.push_back(moved_into(Rect{o.x - step - w, top, w, h}, area));
        }
    }
    const Rect* best = &candidates[0];
    float best_sight = -1;
    for (const Rect& candidate : candidates) {
        const float sight = in_sight(candidate);
        // The first candidate leaving every title sufficiently in sight wins. Otherwise the best
        // ratio wins, the earliest on ties; with no open windows the ratio is infinite, so the
        // window moved into the area is chosen.
        if (sight >= 1.0f) return candidate;
        if (sight > best_sight) {
            best = &candidate;
            best_sight = sight;
        }
    }
    return *best;
}

}  // namespace tl::app
