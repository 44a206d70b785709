// A one-line label in a given width: whole when it fits, else cut with "…"
// and shown whole in a tooltip. Any text, however long: past 2,000
// characters it is cut before it is measured (the toolkit lays out every
// byte it is given).
#pragma once

#include <string_view>

#include "theme/text_styles.hpp"

namespace tl::app::widgets {

// Nothing is drawn when `width` is not positive.
void label_fitted(std::string_view text, float width, theme::TextStyle style);

// The width `text` takes in `style` (after the same 2,000-character cut).
float fitted_text_width(std::string_view text, theme::TextStyle style);

}  // namespace tl::app::widgets
