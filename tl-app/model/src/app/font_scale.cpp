#include "tl/app/app/font_scale.hpp"

#include <cmath>
#include <cstddef>

namespace tl::app {

namespace {

// Midpoints between neighbouring steps, as the 32-bit values a stored
// decimal midpoint (0.925, 1.075, 1.225) reads back as. A value at or below
// one of them belongs to the smaller step, so a stored midpoint is a tie even
// though its float lies a hair above the exact midpoint.
constexpr std::array<float, 3> kMidpoints = {0.925f, 1.075f, 1.225f};

std::size_t nearest_step(float value) {
    std::size_t index = 0;
    while (index < kMidpoints.size() && value > kMidpoints[index]) ++index;
    return index;
}

std::size_t current_step(float scale) {
    for (std::size_t i = 0; i < kFontScaleSteps.size(); ++i) {
        if (std::fabs(kFontScaleSteps[i] - scale) <= 0.001f) return i;
    }
    return nearest_step(snap_font_scale(scale));
}

}  // namespace

float snap_font_scale(float value) {
    if (!(value > 0.0f) || !std::isfinite(value)) return 1.0f;
    return kFontScaleSteps[nearest_step(value)];
}

float zoom_step_up(float scale) {
    std::size_t i = current_step(scale);
    return kFontScaleSteps[i + 1 < kFontScaleSteps.size() ? i + 1 : i];
}

float zoom_step_down(float scale) {
    std::size_t i = current_step(scale);
    return kFontScaleSteps[i > 0 ? i - 1 : 0];
}

}  // namespace tl::app
