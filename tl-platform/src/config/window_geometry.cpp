/*
 * Fits a saved window size and position to a screen area. Lengths are in points, bounded below by
 * the given minimums and above by the area's size divided by its scale. Positions are in screen
 * units and keep the whole window inside the area. With no usable area, lengths are capped by
 * kLargestUnknownScreen and coordinates are only clamped to the 16-bit range.
 */
#include "tl/platform/window_geometry.hpp"

#include <algorithm>
#include <cmath>

namespace tl::platform {

namespace {

// A stored length in points within [low, high]; `fallback` when not finite.
int fit_length(float stored, float fallback, int low, int high) {
    const float value = std::isfinite(stored) ? stored : fallback;
    // std::max keeps clamp's bounds ordered, so the minimum wins on a small screen: low 400, high
    // 300 gives 400.
    const float clamped = std::clamp(value, static_cast<float>(low), static_cast<float>(std::max(low, high)));
    return static_cast<int>(std::lround(clamped));
}

// A coordinate that keeps `extent` screen units inside [start, start + room).
int fit_coordinate(float stored, int start, int room, int extent) {
    // The offset is floored at 0: start 0, room 1920, extent 2000 pins the window at 0.
    const double last = static_cast<double>(start) + std::max(room - extent, 0);
    const double value = std::isfinite(stored) ? static_cast<double>(stored) : static_cast<double>(start);
    return static_cast<int>(std::lround(std::clamp(value, static_cast<double>(start), last)));
}

}  // namespace

WindowGeometry fit_window(const WindowState& state, const std::optional<ScreenArea>& area, int min_width,
                          int min_height) {
    const WindowState defaults;
    // A non-finite or non-positive scale falls back to 1, so the divisions below never divide by
    // zero.
    const float scale = area && std::isfinite(area->scale) && area->scale > 0.0f ? area->scale : 1.0f;
    // Room in points: 2880 screen units at scale 2 gives 1440.
    const int room_width = area && area->width > 0 ? static_cast<int>(area->width / scale) : kLargestUnknownScreen;
    const int room_height = area && area->height > 0 ? static_cast<int>(area->height / scale) : kLargestUnknownScreen;
    WindowGeometry geometry;
    geometry.width = fit_length(state.width, defaults.width, min_width, room_width);
    geometry.height = fit_length(state.height, defaults.height, min_height, room_height);
    // Unless both coordinates were stored, x and y keep WindowGeometry's defaults.
    if (state.x && state.y) {
        if (area && area->width > 0 && area->height > 0) {
            // The extent goes back to screen units because the area's origin and size are in
            // screen units.
            const int extent_x = static_cast<int>(std::lround(geometry.width * scale));
            const int extent_y = static_cast<int>(std::lround(geometry.height * scale));
            geometry.x = fit_coordinate(*state.x, area->x, area->width, extent_x);
            geometry.y = fit_coordinate(*state.y, area->y, area->height, extent_y);
        } else if (std::isfinite(*state.x) && std::isfinite(*state.y)) {
            geometry.x = static_cast<int>(std::lround(std::clamp(*state.x, -32768.0f, 32767.0f)));
            geometry.y = static_cast<int>(std::lround(std::clamp(*state.y, -32768.0f, 32767.0f)));
        }
    }
    return geometry;
}

}  // namespace tl::platform
