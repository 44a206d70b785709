// Strong text: headings and titles that stand out from the body text
// without a bold font of their own.
#pragma once

#include <string_view>

namespace tl::app::widgets {

// Any text (drawn as given) in the strong colour of the theme (black on
// light, white on dark) and doubled one pixel to the right so its strokes
// read heavier. `size` is the text height in points; 0 keeps the current
// font size.
void label_strong(std::string_view text, float size = 0.0f);

}  // namespace tl::app::widgets
