// Where the panels of the main window go: the top bar, the tab strip, the
// status bar, the side bar and the central area, from the window's size, the
// heights the bars measured in the previous frame and the focus mode.
#pragma once

#include <optional>
#include <vector>

namespace tl::app {

struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    bool operator==(const Rect&) const = default;
};

// The heights the bars' contents took in the previous frame, frame padding
// included, and the width the side bar's content took; 0 before a bar has
// been drawn.
struct BarHeights {
    float top_bar = 0;
    float tab_strip = 0;
    float status_bar = 0;
    float side_bar = 0;
    bool operator==(const BarHeights&) const = default;
};

struct ShellLayout {
    std::optional<Rect> top_bar;  // none in focus mode
    Rect tab_strip;
    Rect status_bar;
    std::optional<Rect> side_bar;  // none in focus mode or below the wide width
    Rect central;                  // the whole rest; the page gets it less the margin
    // The bar heights the rectangles were made with.
    BarHeights used;
};

// At this width and above the side bar is shown and the top bar needs no
// compact tool menu.
inline constexpr float kWideLayoutWidth = 900.0f;
// The side bar is at least this wide, and wider when its entries need it
// (large text), up to side_bar_max_width.
inline constexpr float kSideBarWidth = 200.0f;
inline constexpr float kSideBarMinWidth = 96.0f;
// Top and bottom bars are at least this high, however little they hold.
inline constexpr float kMinBarHeight = 20.0f;
// Empty space between the central area's edge and its page, on every side.
inline constexpr float kCentralMargin = 8.0f;

// width >= 900; a width that is not a number counts as narrow.
bool is_wide_layout(float width);
// The side bar takes at most two fifths of the window's width.
float side_bar_max_width(float width);

// The panels take their space in this order: top bar (unless focus mode),
// tab strip below it, status bar on the bottom edge, side bar on the left
// between tab strip and status bar (wide layout without focus mode only), and
// the central area gets what is left. A window too small for the bars leaves
// the central area empty rather than negative.
ShellLayout compute_shell_layout(float x, float y, float width, float height, const BarHeights& measured,
                                 bool focus_mode);

// How much of a window's title bar (its top `step`) is left in sight under
// the windows in `front` of it: its width less where one of them spans its
// whole height.
float title_in_sight(const Rect& window, const std::vector<Rect>& front, float step);

// Where a window that has just opened goes, in front of the `open` windows
// (back to front), always inside `area`: the first of these places that
// leaves at least three steps (or all) of every open window's title bar
// in sight, so each can still be found and brought forward: its own place,
// cascaded `step` below and right of the lowest and rightmost open
// window's corner, that row's left and right ends, the room's four
// corners, beside an open window (right or left, at its top or the
// room's); else the one that leaves the most in sight.
Rect place_opened_window(const Rect& window, const std::vector<Rect>& open, const Rect& area, float step);

}  // namespace tl::app
