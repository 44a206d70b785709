/*
 * Chooses how the YAML writer spells one string so that reading it back gives the same text. A
 * string is written plain when no character, indicator or keyword would change its meaning.
 * Multi-line text without controls becomes a literal block, and anything else is double-quoted
 * with escapes. write_yaml_inline_string relies on is_plain_yaml_safe, which rejects keywords
 * through looks_like_yaml_keyword and controls through has_yaml_unprintable, and falls back to
 * escape_yaml_double_quoted. A block needs yaml_block_header for its chomping and indentation
 * indicators and then write_yaml_block_lines for the body, in that order.
 */
#include "scalars.hpp"

#include <string_view>

#include "../text.hpp"

namespace tl::convert::yaml {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Only `a` is folded to lower case, so `lower` must already be lower case; "TRUE" and "True" both
// match "true".
bool equals_ignoring_case(std::string_view a, std::string_view lower) {
    if (a.size() != lower.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char c = a[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != lower[i]) return false;
    }
    return true;
}

// Works on a decoded code point; TAB and LF are left out of the set, so block and quoted scalars
// may carry them literally.
bool unprintable(char32_t c) {
    return (c < 0x20 && c != '\t' && c != '\n') || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 ||
           c == 0xFEFF || c == 0xFFFE || c == 0xFFFF;
}

// A document marker ("---" or "...") followed by the end or a blank starts or
// ends a document when it stands at column 0.
bool reads_as_document_marker(std::string_view s) {
    // Only an ASCII blank counts as the separator, so "---" alone and "--- a" are markers while
    // "---a" is not.
    if (!s.starts_with("---") && !s.starts_with("...")) return false;
    return s.size() == 3 || is_blank(s[3]);
}

}  // namespace

bool looks_like_yaml_keyword(std::string_view s) {
    if (s == "~") return true;
    if (equals_ignoring_case(s, "true") || equals_ignoring_case(s, "null") || equals_ignoring_case(s, "false"))
        return true;
    std::string_view rest = s;
    // The sign is dropped only for the .nan/.inf and 0x/0o checks, so "-.inf" and "+0x1F" both
    // count as keywords.
    if (!rest.empty() && (rest[0] == '+' || rest[0] == '-')) rest.remove_prefix(1);
    if (rest.empty()) return false;
    if (equals_ignoring_case(rest, ".nan") || equals_ignoring_case(rest, ".inf")) return true;
    // At least one digit must follow the prefix, so "0x" alone falls through to the decimal scan;
    // the prefixes are matched in lower case only.
    if (rest.size() > 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'o')) {
        bool hex = rest[1] == 'x';
        bool all = true;
        for (char c : rest.substr(2)) all = all && (hex ? ascii::is_hex_digit(c) : (c >= '0' && c <= '7'));
        if (all) return true;
    }
    return scan_decimal_number(s).has_value();  // the sign is part of the number
}

bool has_yaml_unprintable(std::string_view s) {
    // Printable ASCII is skipped byte by byte; any other byte is decoded by next_char, which must
    // move `i` past the character because the loop does not.
    for (std::size_t i = 0; i < s.size();) {
        unsigned char b = static_cast<unsigned char>(s[i]);
        if (b >= 0x20 && b < 0x7F) {
            ++i;
            continue;
        }
        if (unprintable(unicode::next_char(s, i))) return true;
    }
    return false;
}

bool is_plain_yaml_safe(std::string_view s) {
    if (s.empty()) return false;
    if (is_blank(s.front())) return false;
    // A trailing colon would read as a mapping key, and trailing blanks would be stripped when a
    // plain scalar is read.
    if (is_blank(s.back()) || s.back() == ':') return false;
    for (std::size_t i = 0; i + 1 < s.size(); ++i) {
        // ": " starts a mapping value and " #" starts a comment anywhere inside a plain scalar, as
        // in "a: b" or "x #y".
        if (s[i] == ':' && is_blank(s[i + 1])) return false;
        if (is_blank(s[i]) && s[i + 1] == '#') return false;
    }
    if (s.find('\n') != std::string_view::npos || s.find('\r') != std::string_view::npos) return false;
    if (has_yaml_unprintable(s)) return false;
    if (looks_like_yaml_keyword(s)) return false;
    constexpr std::string_view kNotPlainAlone = "\"!#%&'*,-:>?@[]{|}`";
    constexpr std::string_view kNotPlainFirst = "\"!#%&'*,>@[]{|}`";
    // A lone '-', ':' or '?' is an indicator, but as a first character followed by a non-blank it
    // still starts a plain scalar: "-a" stays plain while "- a" is quoted.
    if (s.size() == 1) return kNotPlainAlone.find(s[0]) == std::string_view::npos;
    if (kNotPlainFirst.find(s[0]) != std::string_view::npos) return false;
    if ((s[0] == '-' || s[0] == ':' || s[0] == '?') && is_blank(s[1])) return false;
    return true;
}

// Unchanged bytes are copied in runs: `run` marks where the pending run begins, and it is flushed
// only when an escape has to be written. Printable non-ASCII characters stay literal.
void escape_yaml_double_quoted(std::string_view s, std::string& out) {
    std::size_t run = 0;
    std::size_t i = 0;
    while (i < s.size()) {
        unsigned char b = static_cast<unsigned char>(s[i]);
        if (b >= 0x20 && b < 0x7F && b != '"' && b != '\\') {
            ++i;
            continue;
        }
        std::size_t start = i;
        // ASCII bytes take one step; a byte at or above 0x80 is decoded, so C1 controls and the
        // other unprintable code points are escaped as one character.
        char32_t c = b < 0x80 ? (++i, char32_t(b)) : unicode::next_char(s, i);
        if (b >= 0x80 && !unprintable(c)) continue;
        out.append(s.data() + run, start - run);
        run = i;
        switch (c) {
            case 0x00: out += "\\0"; break;
            case 0x07: out += "\\a"; break;
            case 0x08: out += "\\b"; break;
            case 0x09: out += "\\t"; break;
            case 0x0A: out += "\\n"; break;
            case 0x0B: out += "\\v"; break;
            case 0x0C: out += "\\f"; break;
            case 0x0D: out += "\\r"; break;
            case 0x1B: out += "\\e"; break;
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            default:
                if (c <= 0xFF) {
                    out += "\\x";
                } else {
                    out += "\\u";
                    out += ascii::hex_digit_lower(c >> 12);
                    out += ascii::hex_digit_lower(c >> 8);
                }
                out += ascii::hex_digit_lower(c >> 4);
                out += ascii::hex_digit_lower(c);
        }
    }
    out.append(s.data() + run, s.size() - run);
}

// A literal block cannot escape anything, so multi-line text qualifies only without CR, TAB or an
// unprintable character.
bool is_yaml_block(std::string_view s) {
    return s.find('\n') != std::string_view::npos && s.find('\r') == std::string_view::npos &&
           s.find('\t') == std::string_view::npos && !has_yaml_unprintable(s);
}

std::string yaml_block_header(std::string_view s, std::size_t indent) {
    std::string header = "|";
    // Without an indicator the reader takes the indentation from the first
    // non-empty line, so that is the line whose leading blank matters.
    std::size_t first = 0;
    while (first < s.size() && s[first] == '\n') ++first;
    // For example, "  x\ny\n" with indent 2 gets the header "|2".
    if (first < s.size() && s[first] == ' ') header += std::to_string(indent);
    // Chomping: no final LF gives "|-" and exactly one gives "|". Two or more, or a text of LFs
    // only, gives "|+", so "a\n\n" yields "|+".
    std::size_t trailing = 0;
    while (trailing < s.size() && s[s.size() - 1 - trailing] == '\n') ++trailing;
    // A text of line feeds only has no content line to clip to.
    if (trailing == 0) header += '-';
    else if (trailing >= 2 || trailing == s.size()) header += '+';
    return header;
}

void write_yaml_block_lines(std::string_view s, std::size_t column, std::string& out) {
    // The loop ends every line with an LF, so the final one is dropped first; "a\nb\n" gives two
    // lines, and the header's chomping restores the end.
    if (!s.empty() && s.back() == '\n') s.remove_suffix(1);
    std::size_t start = 0;
    while (true) {
        std::size_t end = s.find('\n', start);
        std::string_view line = s.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!line.empty()) {
            out.append(column, ' ');
            out += line;
        }
        out += '\n';
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
}

void write_yaml_inline_string(std::string_view s, bool at_column_zero, std::string& out) {
    // Single quotes carry the lone quotation mark without an escape.
    if (s == "\"") {
        out += "'\"'";
    } else if (is_plain_yaml_safe(s) &&
               // At column 0 a document marker, or a text of white space only
               // (such as U+00A0), would leave a document without content.
               !(at_column_zero && (reads_as_document_marker(s) || convert::is_blank(s)))) {
        out += s;
    } else {
        out += '"';
        escape_yaml_double_quoted(s, out);
        out += '"';
    }
}

}  // namespace tl::convert::yaml
