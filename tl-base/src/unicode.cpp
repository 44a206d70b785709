/*
 * Implements the out-of-line UTF-8 routines declared in the header. Validation alternates between
 * skip_ascii, which jumps over ASCII runs in wide blocks, and per-character checks with
 * utf8_char_length. At the first failure, invalid_sequence_length measures the bad sequence for
 * the Utf8Problem report. Trimming, prefix counting and repair decode with next_char, which turns
 * each malformed byte into a one-byte U+FFFD.
 */
#include "tl/base/unicode.hpp"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tl::unicode {

namespace {

// The first byte at or after p that is not ASCII, or end.
const char* skip_ascii(const char* p, const char* end) {
#if defined(__SSE2__)
    // Four 16-byte loads are ORed so that one movemask tests 64 bytes for any set high bit; on a
    // hit, the 16-byte loop below finds which block holds it.
    while (end - p >= 64) {
        const auto* v = reinterpret_cast<const __m128i*>(p);
        const __m128i any = _mm_or_si128(_mm_or_si128(_mm_loadu_si128(v), _mm_loadu_si128(v + 1)),
                                         _mm_or_si128(_mm_loadu_si128(v + 2), _mm_loadu_si128(v + 3)));
        if (_mm_movemask_epi8(any) != 0) break;
        p += 64;
    }
    while (end - p >= 16) {
        const int mask = _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
        // The lowest set mask bit marks the first non-ASCII byte of the block.
        if (mask != 0) return p + __builtin_ctz(static_cast<unsigned>(mask));
        p += 16;
    }
#else
    constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
    while (end - p >= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        if ((word & kHighBits) != 0) break;
        p += 8;
    }
#endif
    while (p < end && static_cast<unsigned char>(*p) < 0x80) ++p;
    return p;
}

// The length of the invalid sequence at p, counted as the bytes that could
// still begin a character before the first one that cannot (at least 1);
// 0 when the text ends while the bytes so far could still form a character.
std::size_t invalid_sequence_length(const char* p, const char* end) {
    auto at = [&](std::size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(p[i])); };
    const unsigned c = at(0);
    std::size_t need;
    unsigned lo = 0x80, hi = 0xBF;
    // The lead-byte ranges and narrowed second-byte bounds repeat those of utf8_char_length, so
    // both agree on what is invalid.
    if (c >= 0xC2 && c < 0xE0) {
        need = 2;
    } else if (c >= 0xE0 && c < 0xF0) {
        need = 3;
        if (c == 0xE0) lo = 0xA0;
        if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c < 0xF5) {
        need = 4;
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;
    } else {
        return 1;
    }
    for (std::size_t i = 1; i < need; ++i) {
        // Running out of text before any byte fails means the character was cut off, which is
        // reported as error_length 0.
        if (p + i >= end) return 0;
        const unsigned b = at(i);
        const bool ok = i == 1 ? (b >= lo && b <= hi) : (b & 0xC0) == 0x80;
        // Example: F0 9F 98 'x' fails at i = 3, giving length 3; C0 is no lead at all and gives 1
        // above.
        if (!ok) return i;
    }
    return need;  // not reached for a sequence that failed the check
}

}  // namespace

std::string Utf8Problem::message() const {
    if (error_length == 0) return "incomplete utf-8 byte sequence from index " + std::to_string(valid_up_to);
    return "invalid utf-8 sequence of " + std::to_string(error_length) + " bytes from index " +
           std::to_string(valid_up_to);
}

std::optional<Utf8Problem> find_utf8_problem(std::string_view text) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    const char* p = begin;
    while (p < end) {
        p = skip_ascii(p, end);
        // Non-ASCII text (Chinese, say) stays here, a character at a time.
        while (p < end && static_cast<unsigned char>(*p) >= 0x80) {
            const std::size_t n = utf8_char_length(p, end);
            if (n == 0) return Utf8Problem{static_cast<std::size_t>(p - begin), invalid_sequence_length(p, end)};
            p += n;
        }
    }
    return std::nullopt;
}

std::size_t utf8_prefix_bytes(std::string_view text, std::size_t max_chars) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    const char* p = begin;
    for (std::size_t chars = 0; chars < max_chars && p < end; ++chars) {
        const std::size_t n = utf8_char_length(p, end);
        p += n == 0 ? 1 : n;
    }
    return static_cast<std::size_t>(p - begin);
}

bool is_unicode_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

std::string_view trim_unicode_space(std::string_view text) {
    auto ascii_space = [](unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end) {
        unsigned char c = static_cast<unsigned char>(text[begin]);
        // ASCII is tested directly. Other bytes are decoded, and a malformed one becomes U+FFFD,
        // which is no white space and ends the scan.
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
        while (start > begin && is_utf8_continuation(text[start]) && end - start < 4) --start;
        std::size_t probe = start;
        char32_t last = next_char(text, probe);
        // A malformed last character is no white space.
        if (probe != end || !is_unicode_space(last)) break;
        end = start;
    }
    return text.substr(begin, end - begin);
}

std::string to_valid_utf8(std::string_view bytes) {
    // Valid input is copied as is, without the per-character loop.
    if (is_valid_utf8(bytes)) return std::string(bytes);
    std::string out;
    out.reserve(bytes.size() + 16);
    for (std::size_t pos = 0; pos < bytes.size();) {
        const std::size_t start = pos;
        const char32_t c = next_char(bytes, pos);
        // Only a one-byte U+FFFD marks a malformed byte; a real U+FFFD in the input decodes with
        // length 3, and its bytes are copied unchanged.
        if (c == 0xFFFD && pos == start + 1) {
            append_utf8(out, c);
        } else {
            out.append(bytes.substr(start, pos - start));
        }
    }
    return out;
}

}  // namespace tl::unicode
