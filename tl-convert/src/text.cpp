#include "text.hpp"

#include <cmath>

namespace tl::convert {

bool normalize_decimal_number(std::string_view s, std::string& out) {
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    std::size_t int_start = i;
    while (i < s.size() && ascii::is_digit(s[i])) ++i;
    std::string_view int_part = s.substr(int_start, i - int_start);
    std::string_view frac_part;
    if (i < s.size() && s[i] == '.') {
        std::size_t frac_start = ++i;
        while (i < s.size() && ascii::is_digit(s[i])) ++i;
        frac_part = s.substr(frac_start, i - frac_start);
        if (int_part.empty() && frac_part.empty()) return false;
    } else if (int_part.empty()) {
        return false;
    }
    std::string_view exp_part;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t exp_start = ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        std::size_t digits = i;
        while (i < s.size() && ascii::is_digit(s[i])) ++i;
        if (i == digits) return false;
        exp_part = s.substr(exp_start, i - exp_start);
    }
    if (i != s.size()) return false;
    while (int_part.size() > 1 && int_part[0] == '0') int_part.remove_prefix(1);
    out.clear();
    if (negative) out += '-';
    if (int_part.empty())
        out += '0';
    else
        out.append(int_part);
    if (!frac_part.empty()) {
        out += '.';
        out.append(frac_part);
    }
    if (!exp_part.empty()) {
        out += 'e';
        out.append(exp_part);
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
            next_char(input, i);
            ++column;
        }
    }
    return {line, column};
}

std::size_t clamp_indent(double value) {
    if (!std::isfinite(value)) return 2;
    double r = std::round(value);  // halves away from zero
    if (r < 1) return 2;
    if (r > 8) return 8;
    return static_cast<std::size_t>(r);
}

}  // namespace tl::convert
