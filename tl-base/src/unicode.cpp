#include "tl/base/unicode.hpp"

#include <cstdint>
#include <cstring>

namespace tl::unicode {

char32_t next_char(std::string_view text, std::size_t& pos) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char b0 = byte(pos);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    std::size_t len = 0;
    char32_t c = 0;
    char32_t min = 0;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2, c = b0 & 0x1F, min = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3, c = b0 & 0x0F, min = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4, c = b0 & 0x07, min = 0x10000;
    }
    if (len == 0 || pos + len > text.size()) {
        ++pos;
        return 0xFFFD;
    }
    for (std::size_t i = 1; i < len; ++i) {
        unsigned char b = byte(pos + i);
        if ((b & 0xC0) != 0x80) {
            ++pos;
            return 0xFFFD;
        }
        c = (c << 6) | (b & 0x3F);
    }
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++pos;
        return 0xFFFD;
    }
    pos += len;
    return c;
}

bool is_valid_utf8(std::string_view text) {
    // Documents of tens of megabytes are checked on the interface thread and
    // are mostly ASCII: runs of it are skipped 16 bytes at a time, and the
    // other sequences are checked in place instead of being decoded.
    constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    const auto cont = [&](std::size_t i) { return (p[i] & 0xC0) == 0x80; };
    std::size_t i = 0;
    while (i < n) {
        while (n - i >= 16) {
            std::uint64_t a;
            std::uint64_t b;
            std::memcpy(&a, p + i, 8);
            std::memcpy(&b, p + i + 8, 8);
            if (((a | b) & kHighBits) != 0) break;
            i += 16;
        }
        if (i == n) break;
        const unsigned char b0 = p[i];
        if (b0 < 0x80) {
            ++i;
        } else if (b0 < 0xC2) {  // continuation byte, or an overlong two-byte lead
            return false;
        } else if (b0 < 0xE0) {
            if (n - i < 2 || !cont(i + 1)) return false;
            i += 2;
        } else if (b0 < 0xF0) {
            if (n - i < 3) return false;
            // E0 would be overlong below A0; ED above 9F encodes surrogates.
            const unsigned char lo = b0 == 0xE0 ? 0xA0 : 0x80;
            const unsigned char hi = b0 == 0xED ? 0x9F : 0xBF;
            if (p[i + 1] < lo || p[i + 1] > hi || !cont(i + 2)) return false;
            i += 3;
        } else if (b0 <= 0xF4) {
            if (n - i < 4) return false;
            // F0 would be overlong below 90; F4 above 8F passes U+10FFFF.
            const unsigned char lo = b0 == 0xF0 ? 0x90 : 0x80;
            const unsigned char hi = b0 == 0xF4 ? 0x8F : 0xBF;
            if (p[i + 1] < lo || p[i + 1] > hi || !cont(i + 2) || !cont(i + 3)) return false;
            i += 4;
        } else {
            return false;
        }
    }
    return true;
}

std::string Utf8Problem::message() const {
    if (error_length == 0) return "incomplete utf-8 byte sequence from index " + std::to_string(valid_up_to);
    return "invalid utf-8 sequence of " + std::to_string(error_length) + " bytes from index " +
           std::to_string(valid_up_to);
}

std::optional<Utf8Problem> find_utf8_problem(std::string_view bytes) {
    if (is_valid_utf8(bytes)) return std::nullopt;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char b0 = p[i];
        if (b0 < 0x80) {
            ++i;
            continue;
        }
        std::size_t width = 0;
        unsigned char lo = 0x80, hi = 0xBF;  // range of the second byte
        if (b0 >= 0xC2 && b0 <= 0xDF) {
            width = 2;
        } else if (b0 >= 0xE0 && b0 <= 0xEF) {
            width = 3;
            if (b0 == 0xE0) lo = 0xA0;
            if (b0 == 0xED) hi = 0x9F;
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            width = 4;
            if (b0 == 0xF0) lo = 0x90;
            if (b0 == 0xF4) hi = 0x8F;
        } else {
            return Utf8Problem{i, 1};
        }
        // The invalid sequence is the part that could still begin a
        // character, up to the first byte that cannot continue it.
        for (std::size_t k = 1; k < width; ++k) {
            if (i + k >= n) return Utf8Problem{i, 0};
            const unsigned char b = p[i + k];
            const bool fits = k == 1 ? (b >= lo && b <= hi) : (b & 0xC0) == 0x80;
            if (!fits) return Utf8Problem{i, k};
        }
        i += width;
    }
    return std::nullopt;
}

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

bool is_unicode_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

std::string_view trim_unicode_space(std::string_view text) {
    auto ascii_space = [](unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end) {
        unsigned char c = static_cast<unsigned char>(text[begin]);
        if (c < 0x80) {
            if (!ascii_space(c)) break;
            ++begin;
            continue;
        }
        std::size_t next = begin;
        if (!is_unicode_space(next_char(text, next))) break;
        begin = next;
    }
    while (end > begin) {
        unsigned char c = static_cast<unsigned char>(text[end - 1]);
        if (c < 0x80) {
            if (!ascii_space(c)) break;
            --end;
            continue;
        }
        // Step back to the start of the last character.
        std::size_t start = end - 1;
        while (start > begin && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80 && end - start < 4) --start;
        std::size_t probe = start;
        char32_t last = next_char(text, probe);
        // A malformed last character is no white space.
        if (probe != end || !is_unicode_space(last)) break;
        end = start;
    }
    return text.substr(begin, end - begin);
}

}  // namespace tl::unicode
