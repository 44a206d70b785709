// The zoom steps of the interface and the snapping rule.
#pragma once

#include <array>

namespace tl::app {

inline constexpr std::array<float, 4> kFontScaleSteps = {0.85f, 1.0f, 1.15f, 1.3f};

// The nearest step (ties to the smaller one); 1.0 for zero, negative,
// infinite or NaN values.
float snap_font_scale(float value);
// One step up or down from the current scale (staying at the ends).
float zoom_step_up(float scale);
float zoom_step_down(float scale);

}  // namespace tl::app
