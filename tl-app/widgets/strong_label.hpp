// Strong text: headings and titles that stand out from the body text
// without a bold font of their own.
#pragma once

#include <string_view>

namespace tl::app::widgets {

// Any text (drawn as given) in the text colour, each glyph doubled one
// pixel to the right so its strokes read heavier, and each advanced by that
// pixel too, so the blanks between words keep their width. `em` is the text
// size in points; 0 keeps the current font's size.
void label_strong(std::string_view text, float em = 0.0f);

// The width label_strong takes for `text` at `em` (0: the current size).
float strong_text_width(std::string_view text, float em = 0.0f);

}  // namespace tl::app::widgets
