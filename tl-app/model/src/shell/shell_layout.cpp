#include "tl/app/shell_layout.hpp"

#include <algorithm>
#include <cmath>

namespace tl::app {

bool is_wide_layout(float width) { return width >= kWideLayoutWidth; }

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
        const float side = std::max(kSideBarWidth, kSideBarMinWidth);
        layout.side_bar = Rect{x, top, side, middle};
        left += side;
    }
    layout.central = Rect{left, top, std::max(x + full_width - left, 0.0f), middle};
    return layout;
}

}  // namespace tl::app
