// Lines of a text within a width. The toolkit's own wrapping breaks only at
// blanks and punctuation, so Chinese text (no blanks between words) would
// run past the edge or leave short lines; these break around CJK characters
// too.
#pragma once

#include <imgui.h>

#include <string_view>
#include <vector>

namespace tl::app::widgets {

// One line of a wrapped text and its width in points.
struct TextLine {
    std::string_view text;
    float width = 0.0f;
};

// The lines of `text` within `width` points at text size `size`: breaks
// after blanks and JSON's separators and on either side of CJK characters
// (never before closing or after opening punctuation, breaks_between),
// cuts a word longer than a line where it overflows, keeps line breaks.
std::vector<TextLine> wrap_text_lines(const ImFont& font, float size, std::string_view text, float width);

}  // namespace tl::app::widgets
