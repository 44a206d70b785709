/*
 * Parses and rewrites decimal number text, turns byte offsets into line and column, and bounds the
 * indent option. scan_decimal_number only splits its input into views and never converts it to a
 * numeric value. normalize_decimal_number rebuilds JSON number text from those views, and the
 * other two functions stand alone.
 */
#include "text.hpp"

#include <cmath>

namespace tl::convert {

std::optional<DecimalParts> scan_decimal_number(std::string_view s) {
    DecimalParts parts;
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) parts.negative = s[i++] == '-';
    parts.magnitude = s.substr(i);
    const std::size_t int_start = i;
    while (i < s.size() && ascii::is_digit(s[i])) ++i;
    parts.integer = s.substr(int_start, i - int_start);
    if (i < s.size() && s[i] == '.') {
        const std::size_t frac_start = ++i;
        while (i < s.size() && ascii::is_digit(s[i])) ++i;
        parts.fraction = s.substr(frac_start, i - frac_start);
    }
    // A lone point, or no digits at all, is refused here; an exponent then needs at least one
    // digit after its optional sign.
    if (parts.integer.empty() && parts.fraction.empty()) return std::nullopt;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        const std::size_t exp_start = ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        const std::size_t digits = i;
        while (i < s.size() && ascii::is_digit(s[i])) ++i;
        if (i == digits) return std::nullopt;
        parts.exponent = s.substr(exp_start, i - exp_start);
    }
    if (i != s.size()) return std::nullopt;
    return parts;
}

bool normalize_decimal_number(std::string_view s, std::string& out) {
    const std::optional<DecimalParts> parts = scan_decimal_number(s);
    if (!parts) return false;
    std::string_view int_part = parts->integer;
    while (int_part.size() > 1 && int_part[0] == '0') int_part.remove_prefix(1);
    out.clear();
    if (parts->negative) out += '-';
    if (int_part.empty()) out += '0';
    else out.append(int_part);
    if (!parts->fraction.empty()) {
        out += '.';
        out.append(parts->fraction);
    }
    if (!parts->exponent.empty()) {
        out += 'e';
        out.append(parts->exponent);
    }
    return true;
}

std::pair<std::uint64_t, std::uint64_t> line_column_in_chars(std::string_view input, std::size_t offset) {
    if (offset > input.size()) offset = input.size();
    std::uint64_t line = 1, column = 1;
    for (std::size_t i = 0; i < offset;) {
        if (input[i] == '\n') {
            ++line;
            column = 1;
            ++i;
        } else {
            // Steps over a whole UTF-8 character, so a multibyte character counts as one column.
            unicode::next_char(input, i);
            ++column;
        }
    }
    return {line, column};
}

std::size_t clamp_indent(double value) {
    if (!std::isfinite(value)) return 2;
    // 0.5 gives 1; 0.4 rounds to 0 and so gives 2; 8.5 rounds to 9 and so gives 8.
    double r = std::round(value);  // halves away from zero
    if (r < 1) return 2;
    if (r > 8) return 8;
    return static_cast<std::size_t>(r);
}

}  // namespace tl::convert
