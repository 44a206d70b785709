// The pattern read with the engine's own rules for every construct that
// takes an argument or hides what follows it: escapes with braces or angle
// brackets, quoted text, character classes and their POSIX brackets,
// comments, groups and their kinds, conditions, named callouts, counted
// repeats, and the extended mode's blanks and comments. One reader per
// construct, each leaving the position past what the engine takes as that
// construct. A callout never changes what a pattern matches; where the
// reader and the engine still disagree, the engine numbers the callouts
// differently and the pattern is refused (regex.cpp).
#include "regex/pattern_reader.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include "tl/base/ascii.hpp"

namespace tl::core::regex_detail {

namespace {

constexpr std::uint64_t kSaturated = std::uint64_t{1} << 32;
constexpr std::size_t npos = std::string_view::npos;

std::uint64_t times(std::uint64_t a, std::uint64_t b) { return std::min(kSaturated, a * std::min(b, kSaturated)); }

bool is_octal_digit(char c) { return c >= '0' && c <= '7'; }
bool is_continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
// The blanks the extended mode passes over (not "\v", nor any blank
// outside ASCII).
bool is_extended_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// Past the first `closer` at or after `from`; the pattern's end when none.
std::size_t past(std::string_view p, std::size_t from, char closer) {
    const std::size_t close = p.find(closer, from);
    return close == npos ? p.size() : close + 1;
}

// Past the whole character that starts at `i`.
std::size_t char_end(std::string_view p, std::size_t i) {
    if (i >= p.size()) return p.size();
    ++i;
    while (i < p.size() && is_continuation(p[i])) ++i;
    return i;
}

// Past the character a control or meta escape takes, at `j`: "\cX", or
// "\c\X" with an escaped character ("\c\c\X" and, in the Ruby syntax,
// "\c\M-X" nest).
std::size_t control_end(std::string_view p, std::size_t j, RegexSyntax syntax) {
    if (j >= p.size()) return p.size();
    if (p[j] != '\\') return char_end(p, j);
    if (j + 1 >= p.size()) return p.size();
    const char e = p[j + 1];
    if (e == 'c') return control_end(p, j + 2, syntax);
    if (syntax == RegexSyntax::Ruby && (e == 'C' || e == 'M') && j + 2 < p.size() && p[j + 2] == '-') {
        return control_end(p, j + 3, syntax);
    }
    return char_end(p, j + 1);
}

// Past the escape at `i`, with its argument, inside a class or outside
// one. An argument in braces is taken only when it starts as the engine
// expects ("\x{" and a hex digit); otherwise "\x" is the letter and the
// brace is read on its own. Once taken it runs to the first "}": any other
// end is refused by the engine.
std::size_t escape_end(std::string_view p, std::size_t i, RegexSyntax syntax, bool in_class) {
    if (i + 1 >= p.size()) return p.size();
    const char e = p[i + 1];
    const std::size_t j = i + 2;
    const char next = j < p.size() ? p[j] : '\0';
    const char after = j + 1 < p.size() ? p[j + 1] : '\0';
    switch (e) {
        case 'x':  // "\x{41}", "\x{41 42}"
            return next == '{' && ascii::is_hex_digit(after) ? past(p, j, '}') : j;
        case 'o':  // "\o{101}"
            return next == '{' && is_octal_digit(after) ? past(p, j, '}') : j;
        case 'p':
        case 'P':  // "\p{Alpha}", "\p{^Alpha}"
            return next == '{' ? past(p, j, '}') : j;
        case 'k':
        case 'g':  // "\k<name>", "\g'1'": references and calls, never in a class
            if (in_class || (next != '<' && next != '\'')) return j;
            return past(p, j + 1, next == '<' ? '>' : '\'');
        case 'c': return control_end(p, j, syntax);
        case 'C':
        case 'M':  // "\C-x", "\M-x" (Ruby syntax)
            return syntax == RegexSyntax::Ruby && next == '-' ? control_end(p, j + 1, syntax) : j;
        default: return char_end(p, i + 1);
    }
}

// Past the POSIX bracket "[:name:]" or "[:^name:]" at `i`, when the engine
// knows the name; npos otherwise.
std::size_t posix_bracket_end(std::string_view p, std::size_t i) {
    static constexpr std::array<std::string_view, 14> kNames = {"alnum", "alpha", "ascii",  "blank", "cntrl",
                                                                "digit", "graph", "lower",  "print", "punct",
                                                                "space", "upper", "xdigit", "word"};
    if (p.substr(i, 2) != "[:") return npos;
    std::size_t j = i + 2;
    if (j < p.size() && p[j] == '^') ++j;
    for (std::string_view name : kNames) {
        if (p.substr(j, name.size()) == name && p.substr(j + name.size(), 2) == ":]") return j + name.size() + 2;
    }
    return npos;
}

// True when ":]" comes before the next "]" from `j` (escapes passed over).
bool colon_bracket_ahead(std::string_view p, std::size_t j) {
    while (j < p.size() && p[j] != ']') {
        if (p[j] == '\\') {
            j += 2;
        } else if (p[j] == ':' && j + 1 < p.size() && p[j + 1] == ']') {
            return true;
        } else {
            ++j;
        }
    }
    return false;
}

// Past the character class that opens at `i`. A "]" right after "[" or
// "[^" is a character. In the Perl syntax "[" inside a class is a character
// unless it opens a POSIX bracket; the Ruby syntax nests classes, except
// where a "[:" reaches a ":]" first.
std::size_t class_end(std::string_view p, std::size_t i, RegexSyntax syntax) {
    std::size_t j = i + 1;
    if (j < p.size() && p[j] == '^') ++j;
    bool first = true;
    while (j < p.size()) {
        const char c = p[j];
        if (c == '\\') {
            j = escape_end(p, j, syntax, true);
        } else if (c == '[') {
            const std::size_t posix = posix_bracket_end(p, j);
            const bool nests =
                syntax == RegexSyntax::Ruby && !(j + 1 < p.size() && p[j + 1] == ':' && colon_bracket_ahead(p, j + 2));
            j = posix != npos ? posix : nests ? class_end(p, j, syntax) : j + 1;
        } else if (c == ']' && !first) {
            return j + 1;
        } else {
            ++j;
        }
        first = false;
    }
    return p.size();
}

// Past a "(?#...)" comment whose text starts at `i`: an escaped ")" does
// not end it.
std::size_t comment_end(std::string_view p, std::size_t i) {
    while (i < p.size()) {
        if (p[i] == '\\') {
            i += 2;
        } else if (p[i] == ')') {
            return i + 1;
        } else {
            ++i;
        }
    }
    return p.size();
}

// A counted repeat at `i` ("{"): "{n}", "{n,}", "{n,m}" and, in the Ruby
// syntax, "{,m}". Its larger bound (n for "{n,}") and its end; a count of 0
// when the brace is a plain character.
struct Interval {
    std::uint64_t count = 0;
    std::size_t end = 0;
};

Interval interval_at(std::string_view p, std::size_t i, RegexSyntax syntax) {
    std::size_t j = i + 1;
    auto number = [&](bool& any) {
        std::uint64_t n = 0;
        while (j < p.size() && ascii::is_digit(p[j])) {
            n = std::min(kSaturated, n * 10 + static_cast<unsigned>(p[j++] - '0'));
            any = true;
        }
        return n;
    };
    bool low_digits = false;
    bool high_digits = false;
    const std::uint64_t low = number(low_digits);
    std::uint64_t high = 0;
    if (j < p.size() && p[j] == ',') {
        ++j;
        high = number(high_digits);
    }
    const bool low_ok = low_digits || (syntax == RegexSyntax::Ruby && high_digits);
    if (!low_ok || j >= p.size() || p[j] != '}') return {};
    return {std::max<std::uint64_t>({low, high, 1}), j + 1};
}

struct Group {
    std::uint64_t product = 1;  // the largest product inside
    bool multiline = false;     // (?m): "^" and "$" at line breaks (Perl syntax)
    bool extended = false;      // (?x): blanks and "#" comments are passed over
    bool behind = false;        // inside a look-behind, where a callout may be refused
};

// Option letters ("im-sx") applied to a group's flags.
void apply_options(std::string_view letters, Group& group) {
    bool on = true;
    for (char c : letters) {
        if (c == '-') on = false;
        if (c == 'm') group.multiline = on;
        if (c == 'x') group.extended = on;
    }
}

class Reader {
public:
    Reader(std::string_view pattern, RegexSyntax syntax)
        : p_(pattern), syntax_(syntax), perl_(syntax == RegexSyntax::Perl) {}

    PatternReading read() {
        out_.engine_pattern.reserve(p_.size() + 3 * kCallout.size() + kLastCalloutTag.size());
        out_.engine_pattern = kCallout;
        out_.callouts = 1;
        while (i_ < p_.size() && !out_.has_callout) {
            const char c = p_[i_];
            if (c == '\\') {
                read_escape();
            } else if (c == '[') {
                read_class();
            } else if (c == '(') {
                read_paren();
            } else if (c == ')') {
                read_close();
            } else if (c == '{') {
                read_brace();
            } else if (c == '$' && perl_ && !groups_.back().multiline) {
                read_end_anchor();
            } else if (groups_.back().extended && c == '#') {
                read_line_comment();
            } else if (groups_.back().extended && is_extended_blank(c)) {
                copy_to(i_ + 1);
            } else {
                read_other();
            }
        }
        if (out_.has_callout) return std::move(out_);
        // The tagged callout after everything, outside whatever the pattern
        // leaves open to its end.
        if (open_line_comment_) out_.engine_pattern += '\n';
        if (open_quote_) out_.engine_pattern += "\\E";
        out_.engine_pattern += "(?{}[";
        out_.engine_pattern += kLastCalloutTag;
        out_.engine_pattern += "])";
        ++out_.callouts;
        for (const Group& g : groups_) out_.repeat_product = std::max(out_.repeat_product, g.product);
        return std::move(out_);
    }

private:
    char at(std::size_t k) const { return k < p_.size() ? p_[k] : '\0'; }

    // Copies the pattern up to `end` and moves there.
    void copy_to(std::size_t end) {
        out_.engine_pattern.append(p_.substr(i_, end - i_));
        i_ = end;
    }
    void callout() {
        if (groups_.back().behind) return;
        out_.engine_pattern += kCallout;
        ++out_.callouts;
    }
    // An atom a following repeat multiplies.
    void atom(std::uint64_t product) {
        last_ = product;
        groups_.back().product = std::max(groups_.back().product, product);
    }

    // Where the content of a group opened before `k` starts: the extended
    // mode's blanks and comments and "(?#...)" comments hold nothing.
    std::size_t content_start(std::size_t k, bool extended) const {
        while (k < p_.size()) {
            if (p_.substr(k, 3) == "(?#") {
                k = comment_end(p_, k + 3);
            } else if (extended && is_extended_blank(p_[k])) {
                ++k;
            } else if (extended && p_[k] == '#') {
                k = past(p_, k, '\n');
            } else {
                break;
            }
        }
        return k;
    }

    // A group's opener, up to `opener_end`: a callout follows it unless
    // the group is empty or starts with an alternative (a lone callout
    // cannot be repeated).
    void open(std::size_t opener_end, bool behind, bool instrument, std::string_view options = {}) {
        Group group = groups_.back();
        group.product = 1;
        group.behind = group.behind || behind;
        apply_options(options, group);
        copy_to(opener_end);
        groups_.push_back(group);
        const char first = at(content_start(i_, group.extended));
        if (instrument && first != '\0' && first != ')' && first != '|') callout();
    }

    // "\..." outside a class: references and calls get a callout before
    // them.
    void read_escape() {
        const char e = at(i_ + 1);
        if (e == 'Q' && perl_) return read_quote();
        const char next = at(i_ + 2);
        const bool reference = (e >= '1' && e <= '9') || ((e == 'k' || e == 'g') && (next == '<' || next == '\''));
        if (reference) callout();
        copy_to(escape_end(p_, i_, syntax_, false));
        atom(1);
    }

    // "\Q...\E": the text between is taken as it stands.
    void read_quote() {
        const std::size_t close = p_.find("\\E", i_ + 2);
        open_quote_ = close == npos;
        copy_to(close == npos ? p_.size() : close + 2);
        atom(1);
    }

    void read_class() {
        copy_to(class_end(p_, i_, syntax_));
        atom(1);
    }

    // "(" and every construct that starts with it.
    void read_paren() {
        if (p_.substr(i_, 3) == "(?#") return copy_to(comment_end(p_, i_ + 3));
        if (p_.substr(i_, 3) == "(?{") {
            out_.has_callout = true;
            return;
        }
        if (perl_ && at(i_ + 1) == '*') return read_named_callout();
        if (at(i_ + 1) == '?') return read_extension();
        open(i_ + 1, false, true);
    }

    // "(*NAME)", "(*NAME[tag]{args})": one of the engine's own callouts,
    // which it numbers with the program's.
    void read_named_callout() {
        copy_to(past(p_, i_, ')'));
        ++out_.callouts;
        atom(1);
    }

    // "(?" and what follows it.
    void read_extension() {
        const std::size_t j = i_ + 2;
        const char d = at(j);
        const char d2 = at(j + 1);
        if (d == ':' || d == '=' || d == '!' || d == '>') return open(j + 1, false, true);
        if (d == '~') return open(j + 1, false, false);  // absent functions
        if (d == '<' && (d2 == '=' || d2 == '!')) return open(j + 2, true, false);
        if (d == '<' || d == '\'') return open(past(p_, j + 1, d == '<' ? '>' : '\''), false, true);
        if (d == '(') return read_condition(j);
        std::size_t k = j;
        while (k < p_.size() && (ascii::is_letter(p_[k]) || p_[k] == '-')) ++k;
        const std::string_view letters = p_.substr(j, k - j);
        if (k > j && at(k) == ')' && letters != "R") {
            // Options for the rest of the enclosing group.
            apply_options(letters, groups_.back());
            return copy_to(k + 1);
        }
        if (k > j && at(k) == ':') return open(k + 1, false, true, letters);
        // A call written as a group: "(?R)", "(?1)", "(?-1)", "(?&name)".
        callout();
        copy_to(past(p_, i_, ')'));
        atom(1);
    }

    // "(?(" at `i_`, its second parenthesis at `j`: a check of a group
    // ("(?(1)", "(?(<name>)") as it stands, a condition that is itself a
    // construct ("(?(?{...})", "(?(*FAIL)", "(?(?=...)"), read as that
    // construct is anywhere, or a condition that is a pattern of its own up
    // to its ")", read as a group inside the conditional one.
    void read_condition(std::size_t j) {
        const char c = at(j + 1);
        if (ascii::is_digit(c) || c == '-' || c == '+') return open(past(p_, j + 1, ')'), false, false);
        if (c == '<' || c == '\'') {
            std::size_t to = past(p_, j + 2, c == '<' ? '>' : '\'');
            if (at(to) == ')') ++to;
            return open(to, false, false);
        }
        open(j, false, false);
        if (c == '?' || c == '*') return;
        open(j + 1, false, true);
    }

    void read_close() {
        copy_to(i_ + 1);
        if (groups_.size() > 1) {
            const std::uint64_t inside = groups_.back().product;
            groups_.pop_back();
            atom(inside);
        }
    }

    // A counted repeat multiplies the atom before it (stacked repeats,
    // "a{10}{10}", multiply too); any other brace is a character.
    void read_brace() {
        const Interval interval = interval_at(p_, i_, syntax_);
        if (interval.count == 0) {
            copy_to(i_ + 1);
            atom(1);
            return;
        }
        copy_to(interval.end);
        atom(times(last_, interval.count));
    }

    // The end anchor holds at the very end only, not before a final line
    // feed.
    void read_end_anchor() {
        out_.engine_pattern += "\\z";
        ++i_;
        atom(1);
    }

    // "#" in the extended mode: a comment to the end of the line.
    void read_line_comment() {
        const std::size_t line_end = p_.find('\n', i_);
        open_line_comment_ = line_end == npos;
        copy_to(line_end == npos ? p_.size() : line_end + 1);
    }

    void read_other() {
        const char c = p_[i_];
        copy_to(i_ + 1);
        if (c != '*' && c != '+' && c != '?' && c != '|') atom(1);
    }

    std::string_view p_;
    RegexSyntax syntax_;
    bool perl_;
    std::size_t i_ = 0;
    std::vector<Group> groups_{Group{}};
    std::uint64_t last_ = 1;  // the last atom's product, which a repeat multiplies
    bool open_line_comment_ = false;
    bool open_quote_ = false;
    PatternReading out_;
};

}  // namespace

PatternReading read_pattern(std::string_view pattern, RegexSyntax syntax) { return Reader(pattern, syntax).read(); }

}  // namespace tl::core::regex_detail

namespace tl::core {

std::uint64_t regex_repeat_product(std::string_view pattern, RegexSyntax syntax) {
    return regex_detail::read_pattern(pattern, syntax).repeat_product;
}

}  // namespace tl::core
