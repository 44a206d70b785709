// A one-line text made to fit a width: a name on a tab or on a drop-down's
// face is cut with "…" rather than clipped mid-glyph or run past its frame.
#pragma once

#include <string>
#include <string_view>

namespace tl::app::widgets {

// `text` whole when it is at most `max_width` wide in the current font;
// else its longest start (blanks at its end dropped) that leaves room for
// "…", followed by "…". Never cut inside a character.
std::string fit_text_to_width(std::string_view text, float max_width);

}  // namespace tl::app::widgets
