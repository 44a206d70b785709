#include "tl/app/lib/text.hpp"

#include <locale.h>
#include <wctype.h>

#include <vector>

#include "tl/base/unicode.hpp"

namespace tl::app {

namespace {

// glibc's built-in C.UTF-8 locale carries the Unicode character tables, so
// its towlower_l is the complete simple lower-case mapping of every script.
// Made once and never changed; without it (a C library lacking the locale)
// only ASCII letters are lowered.
locale_t unicode_ctype() {
    static const locale_t locale = [] {
        locale_t made = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
        return made != static_cast<locale_t>(nullptr) ? made
                                                      : newlocale(LC_CTYPE_MASK, "C", static_cast<locale_t>(nullptr));
    }();
    return locale;
}

char32_t lower_scalar(char32_t c) {
    if (c < 0x80) return c >= U'A' && c <= U'Z' ? c + 32 : c;
    const locale_t locale = unicode_ctype();
    if (locale == static_cast<locale_t>(nullptr)) return c;
    return static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), locale));
}

bool is_cased(char32_t c) {
    const locale_t locale = unicode_ctype();
    if (locale == static_cast<locale_t>(nullptr)) return (c | 32) >= U'a' && (c | 32) <= U'z';
    const auto w = static_cast<wint_t>(c);
    return towlower_l(w, locale) != w || towupper_l(w, locale) != w;
}

// Characters that a word may hold between its letters without ending it
// (apostrophes, dots, combining accents): the case-ignorable characters that
// occur in interface texts.
bool is_case_ignorable(char32_t c) {
    switch (c) {
        // clang-format off
        case U'\'': case U'.': case U':': case U'^': case U'`': case 0xA8: case 0xAD: case 0xAF: case 0xB4:
        case 0xB7: case 0xB8: case 0x2018: case 0x2019: case 0x2024: case 0x2027:
            return true;
        // clang-format on
        default: return c >= 0x300 && c <= 0x36F;
    }
}

struct Scalar {
    char32_t c;
    std::size_t begin;
    std::size_t end;
    bool valid;
};

std::vector<Scalar> decode(std::string_view text) {
    std::vector<Scalar> out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t begin = pos;
        const char32_t c = unicode::next_char(text, pos);
        // A malformed byte decodes as U+FFFD one byte long; a real U+FFFD is three.
        const bool valid = c != 0xFFFD || pos - begin == 3;
        out.push_back({c, begin, pos, valid});
    }
    return out;
}

// Capital sigma at the end of a word becomes the final form: a cased letter
// comes before it and none follows (case-ignorable characters skipped).
bool ends_word(const std::vector<Scalar>& chars, std::size_t i) {
    bool before = false;
    for (std::size_t j = i; j-- > 0;) {
        if (!chars[j].valid) break;
        if (is_case_ignorable(chars[j].c)) continue;
        before = is_cased(chars[j].c);
        break;
    }
    if (!before) return false;
    for (std::size_t j = i + 1; j < chars.size(); ++j) {
        if (!chars[j].valid) return true;
        if (is_case_ignorable(chars[j].c)) continue;
        return !is_cased(chars[j].c);
    }
    return true;
}

}  // namespace

std::string lowercase_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // ASCII texts (most queries) skip the decoding.
    bool ascii = true;
    for (char c : text) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii) {
        for (char c : text) out += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
        return out;
    }
    const std::vector<Scalar> chars = decode(text);
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const Scalar& s = chars[i];
        if (!s.valid) {
            out.append(text.substr(s.begin, s.end - s.begin));
        } else if (s.c == 0x130) {
            // Capital I with dot above keeps its dot as a combining mark.
            out += "i\xCC\x87";
        } else if (s.c == 0x3A3) {
            unicode::append_utf8(out, ends_word(chars, i) ? 0x3C2 : 0x3C3);
        } else {
            unicode::append_utf8(out, lower_scalar(s.c));
        }
    }
    return out;
}

std::string ascii_lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

std::string trim_text(std::string_view text) { return std::string(unicode::trim_unicode_space(text)); }

}  // namespace tl::app
