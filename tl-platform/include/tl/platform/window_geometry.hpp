// The window's first size and place from the stored window state, fitted to
// the screen: a hand-edited or damaged window.json ("width": 100000) must not
// ask the window system for a window it refuses or cannot draw.
#pragma once

#include <optional>

#include "tl/platform/settings.hpp"

namespace tl::platform {

// Where windows may go: the primary monitor's work area in screen units, and
// the screen units one point takes there (the desktop's scale).
struct ScreenArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    float scale = 1.0f;

    bool operator==(const ScreenArea&) const = default;
};

struct WindowGeometry {
    int width = 0;  // inner size in points
    int height = 0;
    std::optional<int> x;  // position in screen units; both or neither
    std::optional<int> y;

    bool operator==(const WindowGeometry&) const = default;
};

// Without a known work area the size still stays below this.
inline constexpr int kLargestUnknownScreen = 8192;

// The stored size, rounded, at least `min_width` x `min_height` and at most
// the work area in points (never below the minimum); a size that is not a
// finite number is the default 1280 x 800. A position is given only when
// both coordinates are stored, and is moved so that the window lies in the
// work area (at its top-left corner when the window is larger).
WindowGeometry fit_window(const WindowState& state, const std::optional<ScreenArea>& area, int min_width,
                          int min_height);

}  // namespace tl::platform
