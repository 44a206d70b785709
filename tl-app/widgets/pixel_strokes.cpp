/*
 * Snaps point coordinates to the framebuffer pixel grid and draws one-pixel strokes as filled
 * rectangles on that grid. The scale is read again on each call, so results follow the current
 * frame's display settings.
 */
#include "widgets/pixel_strokes.hpp"

#include <algorithm>
#include <cmath>

namespace tl::app::widgets {

namespace {

// Uses only the vertical framebuffer scale, and falls back to 1 when it is zero, negative or not
// finite, so the divisions below never divide by zero.
float pixels_per_point() {
    const float scale = ImGui::GetIO().DisplayFramebufferScale.y;
    return scale > 0.0f && std::isfinite(scale) ? scale : 1.0f;
}

}  // namespace

float pixel_size() { return 1.0f / pixels_per_point(); }

// With scale 2, v = 3.3 gives floor(6.6) / 2 = 3.0.
float pixel_floor(float v) {
    const float s = pixels_per_point();
    return std::floor(v * s) / s;
}

float pixel_round(float v) {
    const float s = pixels_per_point();
    return std::round(v * s) / s;
}

void pixel_hline(ImDrawList* list, float x0, float x1, float y, ImU32 color) {
    const float top = pixel_floor(y);
    const float a = pixel_round(std::min(x0, x1));
    const float b = pixel_round(std::max(x0, x1));
    // A line that rounds to zero length draws nothing.
    if (b <= a) return;
    // A filled rectangle on whole pixels covers exactly them, at full strength.
    list->AddRectFilled(ImVec2(a, top), ImVec2(b, top + pixel_size()), color);
}

void pixel_vline(ImDrawList* list, float x, float y0, float y1, ImU32 color) {
    const float left = pixel_floor(x);
    const float a = pixel_round(std::min(y0, y1));
    const float b = pixel_round(std::max(y0, y1));
    if (b <= a) return;
    list->AddRectFilled(ImVec2(left, a), ImVec2(left + pixel_size(), b), color);
}

void pixel_frame(ImDrawList* list, ImVec2 min, ImVec2 max, ImU32 color, float rounding) {
    const ImVec2 a(pixel_round(min.x), pixel_round(min.y));
    const ImVec2 b(pixel_round(max.x), pixel_round(max.y));
    if (b.x <= a.x || b.y <= a.y) return;
    if (rounding > 0.0f) {
        // The toolkit strokes half a pixel inside the box it is given: on
        // whole corners that is the middle of the outermost pixels.
        list->AddRect(a, b, color, rounding, 0, pixel_size());
        return;
    }
    const float p = pixel_size();
    list->AddRectFilled(a, ImVec2(b.x, a.y + p), color);
    // The bottom row is drawn only when the box is taller than one pixel, so a one-pixel box is
    // not filled twice.
    if (b.y - a.y > p) list->AddRectFilled(ImVec2(a.x, b.y - p), b, color);
    // The sides span only the rows between top and bottom, so no pixel is covered twice and
    // translucent colours stay even.
    if (b.y - a.y > 2 * p) {
        list->AddRectFilled(ImVec2(a.x, a.y + p), ImVec2(a.x + p, b.y - p), color);
        if (b.x - a.x > p) list->AddRectFilled(ImVec2(b.x - p, a.y + p), ImVec2(b.x, b.y - p), color);
    }
}

}  // namespace tl::app::widgets
