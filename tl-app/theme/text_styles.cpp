/*
 * Sizes text styles at a font scale: a bad scale becomes 1, and a size never falls below one
 * point.
 */
#include "theme/text_styles.hpp"

#include <algorithm>
#include <cmath>

namespace tl::app::theme {

float effective_scale(float font_scale) { return (std::isfinite(font_scale) && font_scale > 0.0f) ? font_scale : 1.0f; }

float text_size(TextStyle style, float font_scale) {
    const float scale = effective_scale(font_scale);
    for (const auto& def : kTextStyles) {
        if (def.style == style) return std::max(def.base_size * scale, 1.0f);
    }
    // A style missing from the table gets 14 points, the body size, at the scale.
    return std::max(14.0f * scale, 1.0f);
}

}  // namespace tl::app::theme
