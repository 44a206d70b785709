// UTF-8 decoding and encoding of single characters, and the Unicode
// White_Space set, for the packages that read or trim user text.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tl::unicode {

// Decodes the UTF-8 character at `pos` and advances `pos` past it. A byte that
// does not start a well-formed sequence (overlong forms, surrogates and code
// points above U+10FFFF included) is returned as U+FFFD, one byte long.
char32_t next_char(std::string_view text, std::size_t& pos);

// True when the bytes are well-formed UTF-8 throughout (see next_char).
bool is_valid_utf8(std::string_view text);

// Where bytes stop being UTF-8: the first `valid_up_to` bytes are well formed;
// then `error_length` bytes (1 to 3) form an invalid sequence, or, with
// `error_length` 0, the bytes end inside a character that could still have
// been complete.
struct Utf8Problem {
    std::size_t valid_up_to = 0;
    std::size_t error_length = 0;

    // "invalid utf-8 sequence of {n} bytes from index {i}" or
    // "incomplete utf-8 byte sequence from index {i}".
    std::string message() const;

    bool operator==(const Utf8Problem&) const = default;
};

// The first problem of `bytes`, or nothing when they are well-formed UTF-8
// (see next_char for what counts as well formed).
std::optional<Utf8Problem> find_utf8_problem(std::string_view bytes);

// Appends the UTF-8 bytes of a code point.
void append_utf8(std::string& out, char32_t c);

// The characters with the Unicode White_Space property, so that the no-break
// and ideographic spaces Chinese input methods type count as blanks too.
bool is_unicode_space(char32_t c);

// `text` without leading and trailing Unicode white space. Malformed bytes are
// no white space and stop the trimming.
std::string_view trim_unicode_space(std::string_view text);

}  // namespace tl::unicode
