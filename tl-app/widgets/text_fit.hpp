// A one-line text made to fit a width: a name on a tab, on a drop-down's
// face or in a menu is cut with "…" rather than clipped mid-glyph or run
// past its frame.
#pragma once

#include <string>
#include <string_view>

namespace tl::app::widgets {

// Where a text too wide for its place gives way to "…".
enum class TextCut : unsigned char {
    End,     // labels
    Middle,  // paths: the start and the file name's end stay
};

// `text` whole when it is at most `width` wide in the current font; else
// with "…" at its end (its longest start that leaves room for it) or in
// its middle (half the room for the start, the rest for the end). Never
// cut inside a character; blanks beside the "…" are dropped.
std::string fit_text(std::string_view text, float width, TextCut cut = TextCut::End);

}  // namespace tl::app::widgets
