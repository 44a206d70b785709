// What the shell needs of the toolkit's windows beyond its public calls:
// how far a panel's content reached, where other windows lie, holding a
// window out of sight for a frame, closing the innermost popup, and
// scrolling a window as it begins.
#pragma once

#include <imgui.h>

#include <string>
#include <vector>

namespace tl::app::widgets {

// The width and height the current window's content took from the
// window's top-left corner, with `padding` after it and the vertical
// scroll bar when one is shown.
ImVec2 content_extent(ImVec2 padding);

// Where a window lies on the screen.
struct WindowPlace {
    ImVec2 pos;
    ImVec2 size;
};

// The windows named in `names` that are shown (drawn in this frame or the
// last, and not held out of sight), back to front as the toolkit draws them.
std::vector<WindowPlace> shown_windows(const std::vector<std::string>& names);

// Whether the current window is held out of sight in this frame: the
// toolkit hides a window that fits its content in the frame in which it
// first measures it.
bool current_window_hidden();
// Holds the current window out of sight for this frame.
void hide_current_window();

// Whether a window drawn in this frame stays out of sight until the next
// one (it was measured for the first time: opened, or given a new title).
bool a_window_waits_for_a_frame();

// Closes the innermost open popup (menu or drop-down).
void close_innermost_popup();

// Scrolls the next window (or child area) begun to `x` as it begins, so
// the frame that begins it already shows that part (a scroll set once the
// window has begun shows only in the next frame).
void set_next_window_scroll_x(float x);

}  // namespace tl::app::widgets
