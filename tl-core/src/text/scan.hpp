// Byte scans shared by the readers and writers. Each finds the first byte of
// a class in a range, sixteen bytes at a time where SSE2 is available (it is
// on every x86-64), then byte by byte: one loop, find_first, with the class
// as a parameter.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tl::core::text {

// The first byte in [p, end) of the class `Bytes` describes, or end:
// `Bytes::block(v)` marks the bytes of the class among sixteen (a bit each,
// as _mm_movemask_epi8 gives them), `Bytes::byte(c)` tests one byte.
template <class Bytes>
inline const char* find_first(const char* p, const char* end, const Bytes& bytes) {
#if defined(__SSE2__)
    while (end - p >= 16) {
        const unsigned mask = bytes.block(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
        if (mask) return p + __builtin_ctz(mask);
        p += 16;
    }
#endif
    while (p < end && !bytes.byte(static_cast<unsigned char>(*p))) ++p;
    return p;
}

namespace detail {

#if defined(__SSE2__)
inline __m128i equal(__m128i v, char c) { return _mm_cmpeq_epi8(v, _mm_set1_epi8(c)); }
inline unsigned marks(__m128i hit) { return static_cast<unsigned>(_mm_movemask_epi8(hit)); }
#endif

// '"', '\\', a control character below 0x20 or any byte of a non-ASCII
// character.
struct StringSpecial {
    bool byte(unsigned char c) const { return c == '"' || c == '\\' || c < 0x20 || c >= 0x80; }
#if defined(__SSE2__)
    unsigned block(__m128i v) const {
        // A signed compare with 0x20 catches both control bytes and bytes
        // from 0x80 up, which are negative as signed.
        return marks(_mm_or_si128(_mm_or_si128(equal(v, '"'), equal(v, '\\')), _mm_cmplt_epi8(v, _mm_set1_epi8(0x20))));
    }
#endif
};

// '"', '\\' or below 0x20.
struct EscapeNeeded {
    bool byte(unsigned char c) const { return c == '"' || c == '\\' || c < 0x20; }
#if defined(__SSE2__)
    unsigned block(__m128i v) const {
        const __m128i low = _mm_set1_epi8(0x1F);
        const __m128i control = _mm_cmpeq_epi8(_mm_max_epu8(v, low), low);  // v <= 0x1F unsigned
        return marks(_mm_or_si128(_mm_or_si128(equal(v, '"'), equal(v, '\\')), control));
    }
#endif
};

// '"', '[', ']', '{' or '}'.
struct BracketOrQuote {
    bool byte(unsigned char c) const { return c == '"' || c == '[' || c == ']' || c == '{' || c == '}'; }
#if defined(__SSE2__)
    unsigned block(__m128i v) const {
        // Setting bit 0x20 maps '[' to '{' and ']' to '}' and nothing else onto them.
        const __m128i folded = _mm_or_si128(v, _mm_set1_epi8(0x20));
        return marks(_mm_or_si128(equal(v, '"'), _mm_or_si128(equal(folded, '{'), equal(folded, '}'))));
    }
#endif
};

// '"' or '\\'.
struct QuoteOrBackslash {
    bool byte(unsigned char c) const { return c == '"' || c == '\\'; }
#if defined(__SSE2__)
    unsigned block(__m128i v) const { return marks(_mm_or_si128(equal(v, '"'), equal(v, '\\'))); }
#endif
};

// Any byte but a blank.
struct NotBlank {
    bool byte(unsigned char c) const { return c != ' '; }
#if defined(__SSE2__)
    unsigned block(__m128i v) const { return marks(equal(v, ' ')) ^ 0xFFFFu; }
#endif
};

// A JSON5 string's quote, '\\', LF, CR or any byte of a non-ASCII character.
struct Json5StringSpecial {
    char quote;
    bool byte(unsigned char c) const {
        return c == static_cast<unsigned char>(quote) || c == '\\' || c == '\n' || c == '\r' || c >= 0x80;
    }
#if defined(__SSE2__)
    unsigned block(__m128i v) const {
        const __m128i hit =
            _mm_or_si128(_mm_or_si128(equal(v, quote), equal(v, '\\')), _mm_or_si128(equal(v, '\n'), equal(v, '\r')));
        return marks(hit) | marks(v);  // the top bit: bytes from 0x80 up
    }
#endif
};

}  // namespace detail

// First byte that a JSON string reader must look at: '"', '\\', a control
// character below 0x20 or any byte of a non-ASCII character.
inline const char* find_string_special(const char* p, const char* end) {
    return find_first(p, end, detail::StringSpecial{});
}

// First byte that a JSON string writer must escape: '"', '\\' or below 0x20.
inline const char* find_escape_needed(const char* p, const char* end) {
    return find_first(p, end, detail::EscapeNeeded{});
}

// First byte that matters to the bracket pre-scan outside a string:
// '"', '[', ']', '{' or '}'.
inline const char* find_bracket_or_quote(const char* p, const char* end) {
    return find_first(p, end, detail::BracketOrQuote{});
}

// First '"' or '\\' in the range.
inline const char* find_quote_or_backslash(const char* p, const char* end) {
    return find_first(p, end, detail::QuoteOrBackslash{});
}

// First byte that is not a blank (runs of indentation).
inline const char* skip_blanks(const char* p, const char* end) { return find_first(p, end, detail::NotBlank{}); }

// First byte that a JSON5 string reader must look at: its quote, '\\', LF,
// CR or any byte of a non-ASCII character.
inline const char* find_json5_string_special(const char* p, const char* end, char quote) {
    return find_first(p, end, detail::Json5StringSpecial{quote});
}

}  // namespace tl::core::text
