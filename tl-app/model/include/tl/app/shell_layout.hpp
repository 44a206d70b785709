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
    std::optional<Rect> top_bar;   // none in focus mode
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

// Where a window that has just opened goes (it is drawn on top of the open
// windows) so that it hides none of them completely: its own place when it
// covers none; else beside a window it covers, its top-left corner `step`
// below and right of that window's or its bottom-right corner `step` above
// and left of that window's, whichever lies in `area` and covers no window;
// else the first of these moved into `area`.
Rect place_opened_window(const Rect& window, const std::vector<Rect>& open, const Rect& area, float step);

}  // namespace tl::app
