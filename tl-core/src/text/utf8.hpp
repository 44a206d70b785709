// UTF-8 checks shared by the readers and the writers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tl::core::text {

// Length of the well-formed UTF-8 character at p (1 to 4), or 0 when the
// bytes there are no well-formed character (overlong forms, surrogates and
// code points above U+10FFFF included) or it is cut off by end.
inline std::size_t utf8_char_length(const char* p, const char* end) {
    auto at = [&](std::size_t i) { return static_cast<unsigned char>(p[i]); };
    auto cont = [&](std::size_t i) { return p + i < end && (at(i) & 0xC0) == 0x80; };
    unsigned c = at(0);
    if (c < 0x80) return 1;
    if (c < 0xC2) return 0;
    if (c < 0xE0) return cont(1) ? 2 : 0;
    if (c < 0xF0) {
        if (p + 1 >= end) return 0;
        unsigned c1 = at(1);
        unsigned lo = c == 0xE0 ? 0xA0 : 0x80;
        unsigned hi = c == 0xED ? 0x9F : 0xBF;
        if (c1 < lo || c1 > hi) return 0;
        return cont(2) ? 3 : 0;
    }
    if (c < 0xF5) {
        if (p + 1 >= end) return 0;
        unsigned c1 = at(1);
        unsigned lo = c == 0xF0 ? 0x90 : 0x80;
        unsigned hi = c == 0xF4 ? 0x8F : 0xBF;
        if (c1 < lo || c1 > hi) return 0;
        return cont(2) && cont(3) ? 4 : 0;
    }
    return 0;
}

// Decodes the well-formed character at p (see utf8_char_length); returns its
// code point and stores its length, or returns U+FFFD with length 1 for a
// byte that starts no well-formed character.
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

inline void append_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        char b[2] = {static_cast<char>(0xC0 | (cp >> 6)), static_cast<char>(0x80 | (cp & 0x3F))};
        out.append(b, 2);
    } else if (cp < 0x10000) {
        char b[3] = {static_cast<char>(0xE0 | (cp >> 12)), static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
                     static_cast<char>(0x80 | (cp & 0x3F))};
        out.append(b, 3);
    } else {
        char b[4] = {static_cast<char>(0xF0 | (cp >> 18)), static_cast<char>(0x80 | ((cp >> 12) & 0x3F)),
                     static_cast<char>(0x80 | ((cp >> 6) & 0x3F)), static_cast<char>(0x80 | (cp & 0x3F))};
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
};

// Checks a whole text; false with the first problem when it is not UTF-8.
bool check_utf8(std::string_view text, Utf8Problem& problem);

}  // namespace tl::core::text
