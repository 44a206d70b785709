// Strokes one pixel wide that fall on whole pixels. A 1-pixel line drawn on
// a fractional position, or along a pixel edge (the toolkit's own lines at
// whole coordinates), is spread over two pixels at half strength: a pale
// blur instead of the stroke colour. Every separator and frame we draw
// ourselves goes through these.
#pragma once

#include <imgui.h>

namespace tl::app::widgets {

// The edge of the framebuffer pixel that holds `v` (points): `v` rounded
// down to the pixel grid.
float pixel_floor(float v);
// `v` rounded to the nearest pixel edge.
float pixel_round(float v);
// One framebuffer pixel, in points.
float pixel_size();

// A horizontal line on the row of pixels that holds `y`, from `x0` to `x1`
// (rounded to pixel edges).
void pixel_hline(ImDrawList* list, float x0, float x1, float y, ImU32 color);
// A vertical line on the column of pixels that holds `x`, from `y0` to `y1`.
void pixel_vline(ImDrawList* list, float x, float y0, float y1, ImU32 color);
// A frame on the outermost pixels of the box `min`..`max` (its corners
// rounded to pixel edges), with rounded corners when `rounding` > 0.
void pixel_frame(ImDrawList* list, ImVec2 min, ImVec2 max, ImU32 color, float rounding = 0.0f);

}  // namespace tl::app::widgets
