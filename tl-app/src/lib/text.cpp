/*
 * Lowers letters and trims white space in UTF-8 text. lowercase_text lowers ASCII directly,
 * decodes only well-formed two-byte sequences, passes their scalar through lower_scalar and
 * re-encodes it with append_utf8, copying every other byte as it is. trim_text strips white-space
 * characters from both ends, decoding candidates of one to three bytes with scalar_at.
 */
#include "tl/app/text.hpp"

#include <cstdint>
#include <optional>

namespace tl::app {

namespace {

// Lowers upper-case scalars of Latin-1, Latin Extended-A, Greek and Cyrillic by fixed offsets or
// pair rules; other scalars come back unchanged. In a pair range the upper case has one parity and
// its lower case is the next scalar: 0x100 gives 0x101, and 0x101 stays.
char32_t lower_scalar(char32_t c) {
    if (c >= U'A' && c <= U'Z') return c + 32;
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 32;
    if (c >= 0x100 && c <= 0x137 && c % 2 == 0) return c + 1;
    if (c >= 0x139 && c <= 0x148 && c % 2 == 1) return c + 1;
    if (c >= 0x14A && c <= 0x177 && c % 2 == 0) return c + 1;
    if (c == 0x178) return 0xFF;
    if ((c == 0x179 || c == 0x17B || c == 0x17D)) return c + 1;
    if (c == 0x386) return 0x3AC;
    if (c >= 0x388 && c <= 0x38A) return c + 37;
    if (c == 0x38C) return 0x3CC;
    if (c == 0x38E || c == 0x38F) return c + 63;
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 32;
    if (c >= 0x400 && c <= 0x40F) return c + 80;
    if (c >= 0x410 && c <= 0x42F) return c + 32;
    if (c >= 0x460 && c <= 0x4FF && c % 2 == 0 && !(c >= 0x482 && c <= 0x489)) return c + 1;
    return c;
}

// Encodes one scalar as UTF-8, its range choosing one to four bytes: 0xE9 gives C3 A9.
void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::string lowercase_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            out += static_cast<char>(b >= 'A' && b <= 'Z' ? b + 32 : b);
            ++i;
            continue;
        }
        // Two-byte sequences cover every letter changed here.
        if (b >= 0xC2 && b <= 0xDF && i + 1 < text.size() &&
            (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80) {
            // C3 89 gives 0x03 << 6 | 0x09 = 0xC9, lowered to 0xE9 and written back as C3 A9;
            // every scalar lower_scalar returns for these inputs stays below 0x800, so each
            // character keeps its two bytes.
            char32_t c = (static_cast<char32_t>(b & 0x1F) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3F);
            append_utf8(out, lower_scalar(c));
            i += 2;
            continue;
        }
        // Longer sequences, stray continuation bytes and malformed leads are copied byte by byte,
        // unchanged.
        out += static_cast<char>(b);
        ++i;
    }
    return out;
}

namespace {

// The Unicode White_Space set, so the no-break and ideographic spaces that
// Chinese input methods type are trimmed as well.
bool is_white_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

// Decodes the scalar of a well-formed sequence of `len` bytes at `at`;
// nothing when the bytes are not one.
std::optional<char32_t> scalar_at(std::string_view text, std::size_t at, std::size_t len) {
    if (at + len > text.size()) return std::nullopt;
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[at + k]); };
    if (len == 1) return byte(0) < 0x80 ? std::optional<char32_t>(byte(0)) : std::nullopt;
    const unsigned char lead_mask = len == 2 ? 0xE0 : len == 3 ? 0xF0 : 0xF8;
    const unsigned char lead_bits = len == 2 ? 0xC0 : len == 3 ? 0xE0 : 0xF0;
    if ((byte(0) & lead_mask) != lead_bits) return std::nullopt;
    char32_t c = byte(0) & static_cast<unsigned char>(~lead_mask);
    for (std::size_t k = 1; k < len; ++k) {
        if ((byte(k) & 0xC0) != 0x80) return std::nullopt;
        c = (c << 6) | (byte(k) & 0x3F);
    }
    const char32_t smallest = len == 2 ? 0x80 : len == 3 ? 0x800 : 0x10000;  // no overlong forms
    if (c < smallest) return std::nullopt;
    return c;
}

// The byte length of the white-space character that starts at `at` (or ends
// at `end`), 0 when there is none; each of them takes at most three bytes.
std::size_t leading_space(std::string_view text, std::size_t at) {
    // Only a length whose bytes decode as one scalar can match: U+3000 (E3 80 80) fails at one
    // byte and at two (wrong lead bits), then decodes at three.
    for (std::size_t len = 1; len <= 3; ++len) {
        if (auto c = scalar_at(text, at, len); c && is_white_space(*c)) return len;
    }
    return 0;
}

std::size_t trailing_space(std::string_view text, std::size_t end) {
    // The bound len <= end keeps end - len from wrapping; a suffix decodes only from its lead
    // byte, so for a trailing C2 A0 one byte fails and two give U+00A0.
    for (std::size_t len = 1; len <= 3 && len <= end; ++len) {
        if (auto c = scalar_at(text, end - len, len); c && is_white_space(*c)) return len;
    }
    return 0;
}

}  // namespace

std::string trim_text(std::string_view text) {
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last) {
        std::size_t len = leading_space(text, first);
        if (len == 0) break;
        first += len;
    }
    // Bounded by first, so text of white space only is already empty after the front loop.
    while (last > first) {
        std::size_t len = trailing_space(text, last);
        if (len == 0) break;
        last -= len;
    }
    return std::string(text.substr(first, last - first));
}

}  // namespace tl::app
