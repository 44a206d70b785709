// A one-line label in a given width: whole when it fits, else cut with "…"
// and shown whole in a tooltip.
#pragma once

#include <string_view>

#include "theme/text_styles.hpp"

namespace tl::app::widgets {

// Nothing is drawn when `width` is not positive.
void label_fitted(std::string_view text, float width, theme::TextStyle style);

}  // namespace tl::app::widgets
