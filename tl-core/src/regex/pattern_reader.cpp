// The pattern read with the engine's own rules for what matters here:
// escapes, quoted text, character classes (POSIX brackets only where the
// engine knows the name), groups and their kinds, comments and the
// extended mode's comments and blanks. Where a doubt remains, the product
// errs towards a larger value and the callouts towards fewer places; a
// callout never changes what a pattern matches.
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

// "{n}", "{n,}", "{,m}" or "{n,m}" at `i`: its larger bound (n for "{n,}"),
// and `i` moved past it; 0 when the brace is a plain character.
std::uint64_t read_interval(std::string_view p, std::size_t& i) {
    std::size_t j = i + 1;
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    bool digits = false;
    while (j < p.size() && ascii::is_digit(p[j]))
        low = std::min(kSaturated, low * 10 + static_cast<unsigned>(p[j++] - '0')), digits = true;
    if (j < p.size() && p[j] == ',') {
        ++j;
        while (j < p.size() && ascii::is_digit(p[j]))
            high = std::min(kSaturated, high * 10 + static_cast<unsigned>(p[j++] - '0')), digits = true;
    }
    if (!digits || j >= p.size() || p[j] != '}') return 0;
    i = j + 1;
    return std::max<std::uint64_t>({low, high, 1});
}

// Past the POSIX bracket "[:name:]" or "[:^name:]" at `i`, when the engine
// knows the name; npos otherwise (the engine then reads "[" as a character).
std::size_t posix_bracket_end(std::string_view p, std::size_t i) {
    static constexpr std::array<std::string_view, 14> kNames = {"alnum", "alpha", "ascii",  "blank", "cntrl",
                                                                "digit", "graph", "lower",  "print", "punct",
                                                                "space", "upper", "xdigit", "word"};
    std::size_t j = i + 2;
    if (j < p.size() && p[j] == '^') ++j;
    for (std::string_view name : kNames) {
        if (p.substr(j, name.size()) == name && p.substr(j + name.size(), 2) == ":]") return j + name.size() + 2;
    }
    return npos;
}

// Past the escape at `i`, with its braced or bracketed argument.
std::size_t escape_end(std::string_view p, std::size_t i) {
    if (i + 1 >= p.size()) return p.size();
    const char e = p[i + 1];
    const std::size_t j = i + 2;
    auto past = [&](char closer, std::size_t from) {
        const std::size_t close = p.find(closer, from);
        return close == npos ? p.size() : close + 1;
    };
    if ((e == 'x' || e == 'o' || e == 'p' || e == 'P') && j < p.size() && p[j] == '{') return past('}', j);
    if ((e == 'k' || e == 'g') && j < p.size() && (p[j] == '<' || p[j] == '\''))
        return past(p[j] == '<' ? '>' : '\'', j + 1);
    if (e == 'c' && j < p.size()) return j + 1;  // "\cX": X belongs to it
    return j;
}

// Past the character class that opens at `i`. The Perl syntax has no
// nested classes: a "[" inside is a character unless it opens a POSIX
// bracket. The Ruby syntax nests them.
std::size_t class_end(std::string_view p, std::size_t i, RegexSyntax syntax) {
    ++i;
    if (i < p.size() && p[i] == '^') ++i;
    bool first = true;  // a "]" right at the start is a character
    while (i < p.size()) {
        const char c = p[i];
        if (c == '\\') {
            i = escape_end(p, i);
        } else if (c == '[') {
            const std::size_t posix = i + 1 < p.size() && p[i + 1] == ':' ? posix_bracket_end(p, i) : npos;
            if (posix != npos) {
                i = posix;
            } else if (syntax == RegexSyntax::Ruby) {
                i = class_end(p, i, syntax);
            } else {
                ++i;
            }
        } else if (c == ']' && !first) {
            return i + 1;
        } else {
            ++i;
        }
        first = false;
    }
    return p.size();
}

// Past a "(?#...)" comment whose text starts at `i`.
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

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

struct Group {
    std::uint64_t product = 1;  // the largest product inside
    bool multiline = false;     // (?m): "^" and "$" at line breaks (Perl syntax)
    bool extended = false;      // (?x): blanks and "#" comments are ignored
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

}  // namespace

PatternReading read_pattern(std::string_view p, RegexSyntax syntax) {
    PatternReading out;
    const bool perl = syntax == RegexSyntax::Perl;
    std::vector<Group> groups(1);
    std::uint64_t last = 1;  // the last atom's product, which a repeat multiplies
    out.engine_pattern.reserve(p.size() + 2 * kCallout.size());
    out.engine_pattern = kCallout;
    out.plain_pattern = kCallout;
    auto copy = [&](std::size_t from, std::size_t to) {
        out.engine_pattern.append(p.substr(from, to - from));
        out.plain_pattern.append(p.substr(from, to - from));
    };
    auto callout = [&] {
        if (!groups.back().behind) out.engine_pattern += kCallout;
    };
    auto atom = [&](std::uint64_t product) {
        last = product;
        groups.back().product = std::max(groups.back().product, product);
    };
    // A group's opener p[from, to): a callout follows it unless the group is
    // empty or starts with an alternative (a lone callout cannot be repeated).
    auto open = [&](std::size_t from, std::size_t to, bool behind, bool instrument, std::string_view options = {}) {
        Group group = groups.back();
        group.product = 1;
        group.behind = group.behind || behind;
        apply_options(options, group);
        copy(from, to);
        groups.push_back(group);
        if (instrument && to < p.size() && p[to] != ')' && p[to] != '|') callout();
    };

    std::size_t i = 0;
    while (i < p.size()) {
        const char c = p[i];
        const std::size_t start = i;
        if (c == '\\') {
            const char e = i + 1 < p.size() ? p[i + 1] : '\0';
            if (e == 'Q') {
                const std::size_t close = p.find("\\E", i + 2);
                i = close == npos ? p.size() : close + 2;
            } else {
                const bool reference = (e >= '1' && e <= '9') || ((e == 'k' || e == 'g') && i + 2 < p.size() &&
                                                                  (p[i + 2] == '<' || p[i + 2] == '\''));
                if (reference) callout();
                i = escape_end(p, i);
            }
            copy(start, i);
            atom(1);
        } else if (c == '[') {
            i = class_end(p, i, syntax);
            copy(start, i);
            atom(1);
        } else if (c == '(' && p.substr(i, 3) == "(?#") {
            i = comment_end(p, i + 3);
            copy(start, i);
        } else if (c == '(' && p.substr(i, 3) == "(?{") {
            out.has_callout = true;
            return out;
        } else if (c == '(' && p.substr(i, 2) == "(*") {
            // A callout of the engine's own, by name ("(*FAIL)").
            const std::size_t close = p.find(')', i);
            i = close == npos ? p.size() : close + 1;
            copy(start, i);
            atom(1);
        } else if (c == '(' && p.substr(i, 2) == "(?") {
            const std::size_t j = i + 2;
            const char d = j < p.size() ? p[j] : '\0';
            const char d2 = j + 1 < p.size() ? p[j + 1] : '\0';
            if (d == ':' || d == '=' || d == '!' || d == '>') {
                open(start, j + 1, false, true);
                i = j + 1;
            } else if (d == '~') {
                open(start, j + 1, false, false);
                i = j + 1;
            } else if (d == '<' && (d2 == '=' || d2 == '!')) {
                open(start, j + 2, true, false);
                i = j + 2;
            } else if (d == '<' || d == '\'' || (d == 'P' && d2 == '<')) {
                const std::size_t close = p.find(d == '\'' ? '\'' : '>', d == 'P' ? j + 2 : j + 1);
                const std::size_t to = close == npos ? p.size() : close + 1;
                open(start, to, false, true);
                i = to;
            } else if (d == '(') {
                // A condition: a group number or name as it stands, or a
                // look-around read as a group of its own.
                open(start, j, false, false);
                i = j;
                if (d2 != '?') {
                    const std::size_t close = p.find(')', j);
                    i = close == npos ? p.size() : close + 1;
                    copy(j, i);
                }
            } else {
                std::size_t k = j;
                while (k < p.size() && (ascii::is_letter(p[k]) || p[k] == '-')) ++k;
                if (k > j && k < p.size() && p[k] == ')' && p.substr(j, k - j) != "R") {
                    // Options for the rest of the enclosing group.
                    apply_options(p.substr(j, k - j), groups.back());
                    i = k + 1;
                    copy(start, i);
                } else if (k > j && k < p.size() && p[k] == ':') {
                    open(start, k + 1, false, true, p.substr(j, k - j));
                    i = k + 1;
                } else {
                    // A call or back reference written as a group: "(?R)",
                    // "(?1)", "(?&name)", "(?P>name)", "(?P=name)".
                    callout();
                    const std::size_t close = p.find(')', i);
                    i = close == npos ? p.size() : close + 1;
                    copy(start, i);
                    atom(1);
                }
            }
        } else if (c == '(') {
            open(start, i + 1, false, true);
            i = i + 1;
        } else if (c == ')') {
            ++i;
            copy(start, i);
            if (groups.size() > 1) {
                const std::uint64_t inside = groups.back().product;
                groups.pop_back();
                atom(inside);
            }
        } else if (c == '{') {
            const std::uint64_t count = read_interval(p, i);
            if (count == 0) {
                ++i;
                atom(1);
            } else {
                // Stacked repeats ("a{10}{10}") multiply too.
                atom(times(last, count));
            }
            copy(start, i);
        } else if (c == '$' && perl && !groups.back().multiline) {
            // The end anchor holds at the very end only, not before a final
            // line feed.
            out.engine_pattern += "\\z";
            out.plain_pattern += "\\z";
            ++i;
            atom(1);
        } else if (groups.back().extended && c == '#') {
            const std::size_t line_end = p.find('\n', i);
            i = line_end == npos ? p.size() : line_end + 1;
            copy(start, i);
        } else if (groups.back().extended && is_blank(c)) {
            ++i;
            copy(start, i);
        } else {
            ++i;
            copy(start, i);
            if (c != '*' && c != '+' && c != '?' && c != '|') atom(1);
        }
    }
    for (const Group& g : groups) out.repeat_product = std::max(out.repeat_product, g.product);
    return out;
}

}  // namespace tl::core::regex_detail

namespace tl::core {

std::uint64_t regex_repeat_product(std::string_view pattern, RegexSyntax syntax) {
    return regex_detail::read_pattern(pattern, syntax).repeat_product;
}

}  // namespace tl::core
