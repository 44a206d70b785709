// A label of a user's text drawn glyph by glyph, as the text widget draws
// it: a character beyond U+FFFF or one the font lacks is the font's box in
// its cell (as in the toolkit's own labels), the text is measured and cut
// without the toolkit's text calls, and never read as a format string or
// an identifier.
#pragma once

#include <imgui.h>

#include <string_view>

#include "widgets/text_layout.hpp"

namespace tl::app::widgets {

// The metrics of the current font at the current size (a list of labels
// measures once and passes them on).
FontMetrics current_font_metrics();

// Width of `text` as glyph_label draws it.
float glyph_text_width(std::string_view text);
float glyph_text_width(std::string_view text, const FontMetrics& metrics);

// Draws `text` as one item of the current line, in the current font or the
// one `metrics` measure. With a `max_width` (points, not negative) a wider
// text is cut with "…" to fit. Returns the width taken.
float glyph_label(std::string_view text, ImU32 color, float max_width = -1.0f);
float glyph_label(std::string_view text, ImU32 color, float max_width, const FontMetrics& metrics);
// The same for a text already measured: `width` is its glyph_text_width in
// `metrics` (a row that measures its labels to share out its room does not
// measure them again to draw them).
float glyph_label(std::string_view text, float width, ImU32 color, float max_width, const FontMetrics& metrics);

}  // namespace tl::app::widgets
