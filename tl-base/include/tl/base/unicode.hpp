// UTF-8 decoding and encoding of single characters, and the Unicode
// White_Space set, for the packages that read or trim user text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tl::unicode {

// Decodes the UTF-8 character at `pos` and advances `pos` past it. A byte that
// does not start a well-formed sequence (overlong forms, surrogates and code
// points above U+10FFFF included) is returned as U+FFFD, one byte long.
char32_t next_char(std::string_view text, std::size_t& pos);

// True when the bytes are well-formed UTF-8 throughout (see next_char).
bool is_valid_utf8(std::string_view text);

// Appends the UTF-8 bytes of a code point.
void append_utf8(std::string& out, char32_t c);

// The characters with the Unicode White_Space property, so that the no-break
// and ideographic spaces Chinese input methods type count as blanks too.
bool is_unicode_space(char32_t c);

// `text` without leading and trailing Unicode white space. Malformed bytes are
// no white space and stop the trimming.
std::string_view trim_unicode_space(std::string_view text);

}  // namespace tl::unicode
