// The first characters of a text, for views that show a bounded part of
// texts of any length. A character is a Unicode scalar value: the cut never
// falls inside the bytes of one.
#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>

namespace tl::app {

// No bound: the whole text.
inline constexpr std::size_t kWholeText = std::numeric_limits<std::size_t>::max();

struct TextPrefix {
    std::string text;
    bool cut = false;  // the whole text has more characters than `text`

    bool operator==(const TextPrefix&) const = default;
};

// How many bytes the first `max_chars` characters of `text` take, and how
// many characters that is (fewer when the text is shorter).
struct CharSpan {
    std::size_t bytes = 0;
    std::size_t chars = 0;
};
CharSpan leading_chars(std::string_view text, std::size_t max_chars);

// The first `max_chars` characters of `text`.
TextPrefix text_prefix(std::string_view text, std::size_t max_chars);

// The prefix, with "…" appended when it was cut.
std::string with_ellipsis(TextPrefix prefix);

}  // namespace tl::app
