/*
 * Implements the character rules on byte offsets, moving over whole UTF-8 characters as
 * unicode::next_char decodes them. Characters are sorted into blank, word, punctuation and
 * line-break classes, and those classes drive the Ctrl+arrow moves and the double-click selection.
 * prev_boundary and floor_boundary look back at most a few bytes for a lead byte and accept it
 * only if decoding forward from it reaches or spans the position, so any malformed byte stays a
 * character of its own. The wrap rules combine per-character break permissions with the closing
 * and opening punctuation sets in breaks_between.
 */
#include "widgets/text_chars.hpp"

#include "tl/base/unicode.hpp"

namespace tl::app::widgets {

namespace {

// A UTF-8 continuation byte has the form 10xxxxxx, so masking its top two bits with 0xC0 leaves
// exactly 0x80.
bool is_continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

char32_t char_at(std::string_view text, std::size_t pos) { return unicode::next_char(text, pos); }

bool is_cjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

}  // namespace

std::size_t next_boundary(std::string_view text, std::size_t pos) {
    // An ASCII byte is a whole character, so decoding is skipped; next_char moves pos past the
    // character it decodes.
    if (static_cast<unsigned char>(text[pos]) < 0x80) return pos + 1;
    unicode::next_char(text, pos);
    return pos;
}

std::size_t prev_boundary(std::string_view text, std::size_t pos) {
    // Otherwise the loop tries starts two, three and four bytes back and takes the first that is
    // not a continuation byte; e.g. for a two-byte character ending at pos, len 2 finds its lead,
    // decoding runs to pos, and pos - 2 is returned.
    if (static_cast<unsigned char>(text[pos - 1]) < 0x80) return pos - 1;
    // A well-formed sequence that ends at `pos` is one character; otherwise
    // the byte before `pos` stands alone.
    for (std::size_t len = 2; len <= 4 && len <= pos; ++len) {
        const std::size_t start = pos - len;
        if (is_continuation(text[start])) continue;
        std::size_t end = start;
        unicode::next_char(text, end);
        return end == pos ? start : pos - 1;
    }
    // Reached when every candidate start is a continuation byte or lies before the text, so the
    // last byte counts alone.
    return pos - 1;
}

std::size_t floor_boundary(std::string_view text, std::size_t pos) {
    // Offsets at or past the end clamp to text.size(), which is itself a boundary.
    if (pos >= text.size()) return text.size();
    if (!is_continuation(text[pos])) return pos;
    // pos moves back only when the lead byte's decoded character spans it; a continuation byte not
    // covered by a valid sequence keeps its own offset.
    for (std::size_t back = 1; back <= 3 && back <= pos; ++back) {
        const std::size_t start = pos - back;
        if (is_continuation(text[start])) continue;
        std::size_t end = start;
        unicode::next_char(text, end);
        return end > pos ? start : pos;
    }
    return pos;
}

CharClass char_class(char32_t c) {
    // Every code point from 0x80 up that is not a Unicode space counts as a word character, so
    // accented letters, CJK and stray bytes all join words.
    if (c == '\n') return CharClass::LineBreak;
    if (c == ' ' || c == '\t' || c == '\r' || unicode::is_unicode_space(c)) return CharClass::Blank;
    if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 0x80) {
        return CharClass::Word;
    }
    return CharClass::Punct;
}

std::size_t word_right(std::string_view text, std::size_t pos) {
    const std::size_t n = text.size();
    if (pos >= n) return n;
    // A line break at pos is a stop of its own. Otherwise blanks are skipped, then one run of a
    // single class; e.g. in "ab, cd" from 2 the comma run ends at 3, and from 3 the blank and "cd"
    // give 6.
    if (text[pos] == '\n') return pos + 1;
    while (pos < n && char_class(char_at(text, pos)) == CharClass::Blank) pos = next_boundary(text, pos);
    if (pos >= n || text[pos] == '\n') return pos;
    const CharClass run = char_class(char_at(text, pos));
    while (pos < n && char_class(char_at(text, pos)) == run) pos = next_boundary(text, pos);
    return pos;
}

std::size_t word_left(std::string_view text, std::size_t pos) {
    if (pos == 0) return 0;
    // Mirrors word_right, reading each class from the character before the position through
    // prev_boundary.
    if (text[pos - 1] == '\n') return pos - 1;
    auto class_before = [&](std::size_t at) { return char_class(char_at(text, prev_boundary(text, at))); };
    while (pos > 0 && class_before(pos) == CharClass::Blank) pos = prev_boundary(text, pos);
    // Blanks reaching back to a line break stop there, without taking a run from the previous
    // line.
    if (pos == 0 || text[pos - 1] == '\n') return pos;
    const CharClass run = class_before(pos);
    while (pos > 0 && class_before(pos) == run) pos = prev_boundary(text, pos);
    return pos;
}

std::pair<std::size_t, std::size_t> word_at(std::string_view text, std::size_t pos) {
    // pos is snapped to a character start; at a line or text end the character before it is used,
    // unless that is a line break, so an empty line selects nothing. E.g. in "ab cd" at 5, pos
    // moves to 4 and the result is {3, 5}.
    pos = floor_boundary(text, pos);
    if ((pos == text.size() || text[pos] == '\n') && pos > 0 && text[pos - 1] != '\n') {
        pos = prev_boundary(text, pos);
    }
    // Empty text, or a line break still under pos, gives an empty range at pos.
    if (pos >= text.size() || text[pos] == '\n') return {pos, pos};
    const CharClass run = char_class(char_at(text, pos));
    std::size_t begin = pos;
    while (begin > 0) {
        const std::size_t before = prev_boundary(text, begin);
        if (char_class(char_at(text, before)) != run) break;
        begin = before;
    }
    std::size_t end = pos;
    while (end < text.size() && char_class(char_at(text, end)) == run) end = next_boundary(text, end);
    return {begin, end};
}

// Among ASCII, only space, tab, comma, colon and semicolon allow a break after them; CJK
// characters allow one on both sides through is_cjk.
bool breaks_after(char32_t c) {
    return c == ' ' || c == '\t' || c == ',' || c == ':' || c == ';' || c == 0x3000 || is_cjk(c);
}

bool breaks_before(char32_t c) { return is_cjk(c); }

namespace {

// Punctuation that closes or follows what it belongs to: pauses and stops,
// closing brackets and quotes, the ellipsis, and their ASCII forms.
bool closes(char32_t c) {
    switch (c) {
        // clang-format off
        case '!': case ')': case ',': case '.': case ':': case ';': case '?': case ']': case '}':
        case 0x00BB:  // »
        case 0x2019: case 0x201D: case 0x203A:  // ’ ” ›
        case 0x2026: case 0x2025:  // … ‥
        case 0x3001: case 0x3002:  // 、 。
        case 0x3009: case 0x300B: case 0x300D: case 0x300F: case 0x3011:  // 〉 》 」 』 】
        case 0x3015: case 0x3017: case 0x3019: case 0x301B: case 0x301E: case 0x301F:  // 〕 〗 〙 〛 〞 〟
        case 0x30FB:  // ・
        case 0xFE50: case 0xFE51: case 0xFE52: case 0xFE54: case 0xFE55: case 0xFE56: case 0xFE57:  // small forms
        case 0xFF01: case 0xFF09: case 0xFF0C: case 0xFF0E: case 0xFF1A: case 0xFF1B: case 0xFF1F:  // ！ ） ， ． ： ； ？
        case 0xFF3D: case 0xFF5D: case 0xFF60: case 0xFF61: case 0xFF63: case 0xFF64:  // ］ ｝ ｠ ｡ ｣ ､
            return true;
        // clang-format on
        default: return false;
    }
}

// Punctuation that opens what follows it: opening brackets and quotes.
bool opens(char32_t c) {
    switch (c) {
        // clang-format off
        case '(': case '[': case '{':
        case 0x00AB:  // «
        case 0x2018: case 0x201C: case 0x2039:  // ‘ “ ‹
        case 0x3008: case 0x300A: case 0x300C: case 0x300E: case 0x3010:  // 〈 《 「 『 【
        case 0x3014: case 0x3016: case 0x3018: case 0x301A: case 0x301D:  // 〔 〖 〘 〚 〝
        case 0xFF08: case 0xFF3B: case 0xFF5B: case 0xFF5F: case 0xFF62:  // （ ［ ｛ ｟ ｢
            return true;
        // clang-format on
        default: return false;
    }
}

}  // namespace

bool breaks_between(char32_t before, char32_t after) {
    // The no-break rules win over the permissions: between a CJK character and 。 breaks_before
    // would allow a break but closes(。) forbids it, and after 「 opens forbids it.
    if (closes(after) || opens(before)) return false;
    return breaks_after(before) || breaks_before(after);
}

}  // namespace tl::app::widgets
