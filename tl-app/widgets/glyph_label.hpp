// A label of a user's text drawn glyph by glyph, as the text widget draws
// it: a character beyond U+FFFF or one the font lacks is a box in its cell
// (the toolkit's own labels hold 16-bit characters and show "?"), and the
// text is never read as a format string or an identifier.
#pragma once

#include <string_view>

#include <imgui.h>

namespace tl::app::widgets {

// Width of `text` in the current font, as glyph_label draws it.
float glyph_text_width(std::string_view text);

// Draws `text` in the current font as one item of the current line. With a
// `max_width` (points, not negative) a wider text is cut with "…" to fit.
// Returns the width taken.
float glyph_label(std::string_view text, ImU32 color, float max_width = -1.0f);

}  // namespace tl::app::widgets
