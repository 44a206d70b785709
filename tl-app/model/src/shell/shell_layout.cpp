#include "tl/app/shell_layout.hpp"

#include <algorithm>
#include <cmath>

namespace tl::app {

bool is_wide_layout(float width) { return width >= kWideLayoutWidth; }

float side_bar_max_width(float width) { return std::isfinite(width) ? std::max(width * 0.4f, kSideBarWidth) : kSideBarWidth; }

namespace {

float bar_height(float measured) {
    return std::isfinite(measured) ? std::max(measured, kMinBarHeight) : kMinBarHeight;
}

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
    const float middle = std::max(bottom - top, 0.0f);
    float left = x;
    if (!focus_mode && is_wide_layout(width)) {
        const float wanted = std::isfinite(measured.side_bar) ? measured.side_bar : 0.0f;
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

bool contains(const Rect& outer, const Rect& inner) {
    return outer.x <= inner.x && outer.y <= inner.y && right(outer) >= right(inner) && bottom(outer) >= bottom(inner);
}

bool covers_any(const Rect& window, const std::vector<Rect>& open) {
    return std::any_of(open.begin(), open.end(), [&](const Rect& other) { return contains(window, other); });
}

// Moved the least into `area` (to its top-left corner when larger).
Rect moved_into(Rect r, const Rect& area) {
    r.x = std::max(std::min(r.x, right(area) - r.width), area.x);
    r.y = std::max(std::min(r.y, bottom(area) - r.height), area.y);
    return r;
}

}  // namespace

Rect place_opened_window(const Rect& window, const std::vector<Rect>& open, const Rect& area, float step) {
    std::optional<Rect> fallback;
    for (const Rect& other : open) {
        if (!contains(window, other)) continue;
        const Rect below{other.x + step, other.y + step, window.width, window.height};
        const Rect above{right(other) - step - window.width, bottom(other) - step - window.height, window.width,
                         window.height};
        for (const Rect& candidate : {below, above}) {
            if (contains(area, candidate) && !covers_any(candidate, open)) return candidate;
        }
        if (!fallback) fallback = moved_into(below, area);
    }
    return fallback.value_or(window);
}

}  // namespace tl::app
