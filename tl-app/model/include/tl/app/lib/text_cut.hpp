// Cutting texts after a number of characters (Unicode scalar values), never
// inside one, for previews and for labels too long to lay out.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "tl/base/unicode.hpp"
#include "tl/core/writer.hpp"

namespace tl::app {

// The ellipsis appended where a text was cut.
inline constexpr std::string_view kEllipsis = "\xE2\x80\xA6";

// Labels and keys longer than this are shown cut: the toolkit lays out every
// byte of a text it is given, even the part out of sight.
inline constexpr std::size_t kMaxLabelChars = 2000;

// Bytes taken by the first `max_chars` characters of well-formed UTF-8 (the
// whole text when it has no more). Looks at no more than the bytes of those
// characters and the next one.
std::size_t char_prefix_bytes(std::string_view text, std::size_t max_chars);

// Characters before byte offset `end` (continuation bytes are not counted).
std::size_t count_chars(std::string_view text, std::size_t end);

// A text as shown: whole when it has at most `max_chars` characters, else
// its first `max_chars` characters and "…".
struct CutText {
    std::string_view head;
    bool cut = false;
};
CutText cut_chars(std::string_view text, std::size_t max_chars);
// The same as one text.
std::string cut_chars_text(std::string_view text, std::size_t max_chars);

// A prefix as shown: "…" appended when it was cut.
std::string with_ellipsis(core::TextPrefix prefix);

}  // namespace tl::app
