/*
 * Checks a pattern against the I-Regexp grammar and rewrites it into Oniguruma syntax in a single
 * left-to-right pass. run() reads one code point at a time through next(), handles grouping,
 * alternation and quantifiers itself, and hands brackets, braces and backslashes to the helper
 * readers. Every reader advances the shared position pos_ and appends to the shared output out_.
 * Any reader that meets a text outside the grammar returns failure, and run() then gives back
 * nothing, so no partial output ever leaves the class. A Translator is meant for one run() only.
 */
#include "jsonpath/iregexp.hpp"

#include <fmt/format.h>

#include <cstdint>

#include "tl/base/unicode.hpp"

namespace tl::core::jsonpath {

namespace {

// The general categories that \p{..} and \P{..} accept.
bool is_category(std::string_view name) {
    // Matched exactly and case-sensitively: "Lu" is accepted, while "lu", "Letter" and "Cs" are
    // not.
    static constexpr std::string_view kNames[] = {
        "L",  "Ll", "Lm", "Lo", "Lt", "Lu", "M",  "Mc", "Me", "Mn", "N",  "Nd", "Nl", "No", "P",  "Pc", "Pd", "Pe",
        "Pf", "Pi", "Po", "Ps", "Z",  "Zl", "Zp", "Zs", "S",  "Sc", "Sk", "Sm", "So", "C",  "Cc", "Cf", "Cn", "Co",
    };
    for (std::string_view n : kNames)
        if (n == name) return true;
    return false;
}

class Translator {
public:
    explicit Translator(std::string_view pattern) : in_(pattern) {}

    std::optional<std::string> run() {
        int depth = 0;
        // Starts false, so a quantifier at the very start of a pattern, as in "*a", is rejected.
        bool quantifiable = false;  // the last item was an atom
        while (pos_ < in_.size()) {
            char32_t c = next();
            if (c == kBad) return std::nullopt;
            switch (c) {
                case '(':
                    // Each "(" becomes a non-capturing "(?:". The depth counts the groups open at
                    // this point and is checked against the limit before anything is written.
                    if (++depth > kMaxRegexNesting) return std::nullopt;
                    out_ += "(?:";
                    quantifiable = false;
                    break;
                case ')':
                    // The depth is compared before it is decremented, so a ")" with no open group,
                    // as in "a)", fails.
                    if (depth-- == 0) return std::nullopt;
                    out_ += ')';
                    quantifiable = true;
                    break;
                case '|':
                    out_ += '|';
                    quantifiable = false;
                    break;
                // A quantifier clears quantifiable. This makes "a**" invalid, and it also rejects
                // "a*?" and "a+?", so Oniguruma's lazy forms can never be produced.
                case '*':
                case '+':
                case '?':
                    if (!quantifiable) return std::nullopt;
                    out_ += static_cast<char>(c);
                    quantifiable = false;
                    break;
                case '{':
                    if (!quantifiable || !range_quantifier()) return std::nullopt;
                    quantifiable = false;
                    break;
                case '.':
                    out_ += "[^\\n\\r]";
                    quantifiable = true;
                    break;
                case '[':
                    if (!char_class()) return std::nullopt;
                    quantifiable = true;
                    break;
                case '\\':
                    if (!escape_outside_class()) return std::nullopt;
                    quantifiable = true;
                    break;
                // A closing bracket or brace that has no opener is not a literal in I-Regexp.
                case ']':
                case '}': return std::nullopt;
                // Anything else, "^" and "$" included, is a literal. "^" is written as \x{5E}, so
                // it never acts as an anchor.
                default: literal(c); quantifiable = true;
            }
        }
        // An unclosed group, as in "(a", fails here at the end of the text.
        if (depth != 0) return std::nullopt;
        return std::move(out_);
    }

private:
    // Lies above U+10FFFF, so no decoded character can be equal to it.
    static constexpr char32_t kBad = 0xFFFFFFFF;

    char32_t next() {
        std::size_t start = pos_;
        char32_t c = unicode::next_char(in_, pos_);
        // A malformed byte decodes as a one-byte U+FFFD.
        if (c == 0xFFFD && pos_ - start == 1) return kBad;
        return c;
    }
    bool at(char c) const { return pos_ < in_.size() && in_[pos_] == c; }

    // Every ASCII character other than a letter or digit becomes an escape with its hex code: "-"
    // gives \x{2D} and a newline gives \x{A}. Non-ASCII characters are copied as UTF-8.
    void literal(char32_t c) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) out_ += static_cast<char>(c);
        else if (c < 0x80) out_ += fmt::format("\\x{{{:X}}}", static_cast<std::uint32_t>(c));
        else unicode::append_utf8(out_, c);
    }

    // "{n}", "{n,}" or "{n,m}" after the "{".
    bool range_quantifier() {
        // The digits are copied as written, leading zeros included: "{007}" stays "{007}".
        std::string low = digits();
        if (low.empty()) return false;
        out_ += '{';
        out_ += low;
        if (at(',')) {
            ++pos_;
            out_ += ',';
            std::string high = digits();
            if (!high.empty()) {
                // Compared as numbers: equal lengths compare like numbers once
                // leading zeros are gone.
                auto strip = [](std::string s) {
                    std::size_t z = s.find_first_not_of('0');
                    return z == std::string::npos ? std::string("0") : s.substr(z);
                };
                std::string a = strip(low), b = strip(high);
                // "{10,9}" fails because "10" is longer than "9". "{05,5}" passes because both
                // strip to "5" and are equal. "{3,}" never reaches this test.
                if (a.size() > b.size() || (a.size() == b.size() && a > b)) return false;
                out_ += high;
            }
        }
        // Without the closing brace, as in "a{2" or "a{2,x}", the quantifier is invalid.
        if (!at('}')) return false;
        ++pos_;
        out_ += '}';
        return true;
    }

    // Returns an empty string when no digit is at pos_. In that case the position does not move.
    std::string digits() {
        std::size_t start = pos_;
        while (pos_ < in_.size() && in_[pos_] >= '0' && in_[pos_] <= '9') ++pos_;
        return std::string(in_.substr(start, pos_ - start));
    }

    // The character of a single-character escape after "\", or kBad.
    static char32_t single_char_escape(char32_t c) {
        // Only these characters can follow a backslash. Class escapes such as "\d", "\w" and "\s"
        // get kBad and make the pattern invalid.
        switch (c) {
            case 'n': return '\n';
            case 'r': return '\r';
            case 't': return '\t';
            // clang-format off
            case '(': case ')': case '*': case '+': case '-': case '.': case '?':
            case '[': case '\\': case ']': case '^': case '{': case '|': case '}':
                return c;
            // clang-format on
            default: return kBad;
        }
    }

    // "\p{..}" or "\P{..}" after the "\p" / "\P".
    bool category(bool complement) {
        // The name runs up to the first "}". For "\p{Lu}", name is "Lu" and pos_ ends just past
        // the brace.
        if (!at('{')) return false;
        std::size_t close = in_.find('}', pos_);
        if (close == std::string_view::npos) return false;
        std::string_view name = in_.substr(pos_ + 1, close - pos_ - 1);
        if (!is_category(name)) return false;
        out_ += complement ? "\\P{" : "\\p{";
        out_ += name;
        out_ += '}';
        pos_ = close + 1;
        return true;
    }

    bool escape_outside_class() {
        // A lone "\" at the end of the pattern is invalid.
        if (pos_ >= in_.size()) return false;
        char32_t c = next();
        if (c == 'p' || c == 'P') return category(c == 'P');
        char32_t e = single_char_escape(c);
        if (e == kBad) return false;
        // The escaped character is written like any literal, so "\." gives \x{2E} and "\n" gives
        // \x{A}.
        literal(e);
        return true;
    }

    // One class character: a plain one or a single-character escape; kBad
    // for anything else ("-", "[", "]", a category, the end).
    char32_t class_char() {
        if (pos_ >= in_.size()) return kBad;
        char32_t c = next();
        if (c == '\\') {
            if (pos_ >= in_.size()) return kBad;
            return single_char_escape(next());
        }
        // These three characters need an escape when used inside a class. As returned kBad, they
        // tell the caller that no class character was found.
        if (c == '-' || c == '[' || c == ']') return kBad;
        return c;
    }

    // A bracketed class after the "[": [^]? then "-" or an item first, items,
    // an optional "-" last.
    bool char_class() {
        // out_ gets "[" at once. A failure later in the class leaves it behind, but run() then
        // returns nothing.
        out_ += '[';
        if (at('^')) {
            ++pos_;
            out_ += '^';
        }
        bool first = true;
        while (true) {
            if (pos_ >= in_.size()) return false;
            // A "]" closes the class only once an item has been read. "[]" and "[^]" therefore
            // reach class_char, get kBad and fail.
            if (at(']') && !first) {
                ++pos_;
                break;
            }
            if (at('-')) {
                // Only first, or last right before "]".
                if (!first && !(pos_ + 1 < in_.size() && in_[pos_ + 1] == ']')) return false;
                ++pos_;
                literal('-');
                first = false;
                continue;
            }
            // A category may stand as a class item, as in "[\p{L}0-9]". It cannot be the end of a
            // range.
            if (at('\\') && pos_ + 1 < in_.size() && (in_[pos_ + 1] == 'p' || in_[pos_ + 1] == 'P')) {
                bool complement = in_[pos_ + 1] == 'P';
                pos_ += 2;
                if (!category(complement)) return false;
                first = false;
                continue;
            }
            char32_t low = class_char();
            if (low == kBad) return false;
            literal(low);
            // "[a-z]" becomes "[a-z]". In "[a-]" the dash is left to the next turn, which treats
            // it as the last item.
            if (at('-') && !(pos_ + 1 < in_.size() && in_[pos_ + 1] == ']')) {
                ++pos_;
                char32_t high = class_char();
                // A range whose bounds are reversed, such as "[z-a]", is invalid. So is a range
                // ending in a category or a bare bracket.
                if (high == kBad || high < low) return false;
                out_ += '-';
                literal(high);
            }
            first = false;
        }
        out_ += ']';
        return true;
    }

    // Only a view of the caller's pattern, which has to outlive the Translator.
    std::string_view in_;
    std::size_t pos_ = 0;
    std::string out_;
};

}  // namespace

// A new Translator is made for each call, so no state carries over from one pattern to the next.
std::optional<std::string> iregexp_to_oniguruma(std::string_view pattern) { return Translator(pattern).run(); }

}  // namespace tl::core::jsonpath
