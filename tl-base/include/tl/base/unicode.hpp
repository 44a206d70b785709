// UTF-8 decoding, encoding and validation, and the Unicode White_Space set,
// for every package that reads, writes or trims user text. The per-character
// pieces are inline: the JSON readers and writers call them in their inner
// loops.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tl::unicode {

// A byte inside a UTF-8 sequence (not its first).
inline bool is_utf8_continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Length of the well-formed UTF-8 character at p (1 to 4), or 0 when the
// bytes there are no well-formed character (overlong forms, surrogates and
// code points above U+10FFFF included) or it is cut off by `end`.
inline std::size_t utf8_char_length(const char* p, const char* end) {
    auto at = [&](std::size_t i) { return static_cast<unsigned char>(p[i]); };
    auto cont = [&](std::size_t i) { return p + i < end && (at(i) & 0xC0) == 0x80; };
    const unsigned c = at(0);
    if (c < 0x80) return 1;
    if (c < 0xC2) return 0;
    if (c < 0xE0) return cont(1) ? 2 : 0;
    if (c < 0xF0) {
        if (p + 1 >= end) return 0;
        const unsigned c1 = at(1);
        // E0 would be overlong below A0; ED above 9F encodes surrogates.
        const unsigned lo = c == 0xE0 ? 0xA0 : 0x80;
        const unsigned hi = c == 0xED ? 0x9F : 0xBF;
        if (c1 < lo || c1 > hi) return 0;
        return cont(2) ? 3 : 0;
    }
    if (c < 0xF5) {
        if (p + 1 >= end) return 0;
        const unsigned c1 = at(1);
        // F0 would be overlong below 90; F4 above 8F passes U+10FFFF.
        const unsigned lo = c == 0xF0 ? 0x90 : 0x80;
        const unsigned hi = c == 0xF4 ? 0x8F : 0xBF;
        if (c1 < lo || c1 > hi) return 0;
        return cont(2) && cont(3) ? 4 : 0;
    }
    return 0;
}

// Decodes the character at p (see utf8_char_length): its code point and
// length, or U+FFFD with length 1 for a byte that starts no well-formed
// character.
inline char32_t utf8_decode(const char* p, const char* end, std::size_t& length) {
    length = utf8_char_length(p, end);
    auto at = [&](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(p[i])); };
    switch (length) {
        case 1: return at(0);
        case 2: return ((at(0) & 0x1F) << 6) | (at(1) & 0x3F);
        case 3: return ((at(0) & 0x0F) << 12) | ((at(1) & 0x3F) << 6) | (at(2) & 0x3F);
        case 4: return ((at(0) & 0x07) << 18) | ((at(1) & 0x3F) << 12) | ((at(2) & 0x3F) << 6) | (at(3) & 0x3F);
        default: length = 1; return 0xFFFD;
    }
}

// Decodes the character at `pos` and advances `pos` past it (U+FFFD, one
// byte long, where no well-formed character starts).
inline char32_t next_char(std::string_view text, std::size_t& pos) {
    std::size_t length = 0;
    const char32_t c = utf8_decode(text.data() + pos, text.data() + text.size(), length);
    pos += length;
    return c;
}

// Appends the UTF-8 bytes of a code point.
inline void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        const char b[2] = {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
        out.append(b, 2);
    } else if (c < 0x10000) {
        const char b[3] = {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                           static_cast<char>(0x80 | (c & 0x3F))};
        out.append(b, 3);
    } else {
        const char b[4] = {static_cast<char>(0xF0 | (c >> 18)), static_cast<char>(0x80 | ((c >> 12) & 0x3F)),
                           static_cast<char>(0x80 | ((c >> 6) & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
        out.append(b, 4);
    }
}

// Where a text stops being UTF-8: `valid_up_to` bytes are well formed; then
// either `error_length` bytes (1 to 3) form an invalid sequence, or, with
// error_length 0, the text ends inside a character.
struct Utf8Problem {
    std::size_t valid_up_to = 0;
    std::size_t error_length = 0;

    // "invalid utf-8 sequence of {} bytes from index {}" or
    // "incomplete utf-8 byte sequence from index {}".
    std::string message() const;

    bool operator==(const Utf8Problem&) const = default;
};

// The first problem of a text, or nothing when it is well-formed UTF-8 (see
// utf8_char_length). Runs of ASCII are skipped many bytes at a time: texts of
// tens of megabytes are checked where the user waits.
std::optional<Utf8Problem> find_utf8_problem(std::string_view text);

// The bytes with every byte that starts no well-formed character replaced
// by U+FFFD (the bytes themselves when they are valid).
std::string to_valid_utf8(std::string_view bytes);

// True when the bytes are well-formed UTF-8 throughout.
inline bool is_valid_utf8(std::string_view text) { return !find_utf8_problem(text).has_value(); }

// The number of bytes of the first `max_chars` characters of a UTF-8 text
// (the whole text when it is shorter). A character is a code point; bytes of
// malformed sequences count one each.
std::size_t utf8_prefix_bytes(std::string_view text, std::size_t max_chars);

// The characters with the Unicode White_Space property, so that the no-break
// and ideographic spaces Chinese input methods type count as blanks too.
bool is_unicode_space(char32_t c);

// `text` without leading and trailing Unicode white space. Malformed bytes are
// no white space and stop the trimming.
std::string_view trim_unicode_space(std::string_view text);

}  // namespace tl::unicode
