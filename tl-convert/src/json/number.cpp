// Number text as JavaScript prints it: the shortest digits that read back to
// the same double (the closest of them when several qualify), laid out by the
// Number-to-String rule.
#include <charconv>
#include <cmath>
#include <cstring>

#include "tl/convert/json_input.hpp"

namespace tl::convert {

void append_js_number(double x, std::string& out) {
    if (!std::isfinite(x)) {
        out += "null";
        return;
    }
    if (x == 0) {
        out += '0';
        return;
    }
    // std::to_chars without a precision gives the shortest round-trip digits,
    // choosing the closest when several have that length.
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific);
    (void)ec;
    const char* p = buf;
    if (*p == '-') {
        out += '-';
        ++p;
    }
    char digits[32];
    int k = 0;
    digits[k++] = *p++;
    if (*p == '.') {
        ++p;
        while (*p != 'e') digits[k++] = *p++;
    }
    while (k > 1 && digits[k - 1] == '0') --k;
    ++p;  // 'e'
    bool exp_negative = *p == '-';
    ++p;
    int e = 0;
    while (p < end) e = e * 10 + (*p++ - '0');
    if (exp_negative) e = -e;
    int n = e + 1;

    if (k <= n && n <= 21) {
        out.append(digits, static_cast<std::size_t>(k));
        out.append(static_cast<std::size_t>(n - k), '0');
    } else if (0 < n && n <= 21) {
        out.append(digits, static_cast<std::size_t>(n));
        out += '.';
        out.append(digits + n, static_cast<std::size_t>(k - n));
    } else if (-6 < n && n <= 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-n), '0');
        out.append(digits, static_cast<std::size_t>(k));
    } else {
        out += digits[0];
        if (k > 1) {
            out += '.';
            out.append(digits + 1, static_cast<std::size_t>(k - 1));
        }
        out += 'e';
        out += n - 1 < 0 ? '-' : '+';
        char exp[8];
        auto r = std::to_chars(exp, exp + sizeof exp, std::abs(n - 1));
        out.append(exp, r.ptr);
    }
}

std::string format_js_number(double x) {
    std::string out;
    append_js_number(x, out);
    return out;
}

namespace {

// Reads the number text of a JSON value (always well-formed JSON number
// grammar, or plain decimal text from the other readers).
bool read_number(std::string_view text, double& value) {
    const char* first = text.data();
    const char* last = first + text.size();
    bool negative = false;
    if (first < last && *first == '-') {
        negative = true;
        ++first;
    } else if (first < last && *first == '+') {
        ++first;
    }
    auto [end, ec] = std::from_chars(first, last, value);
    if (end != last || first == last) return false;
    if (ec == std::errc::result_out_of_range) {
        // Underflow reads as zero; overflow is not a finite float.
        std::string_view rest(first, static_cast<std::size_t>(last - first));
        std::size_t e = rest.find_first_of("eE");
        if (e == std::string_view::npos || e + 1 >= rest.size() || rest[e + 1] != '-') return false;
        // A large mantissa with a negative exponent may still overflow or be
        // ordinary; fall back to strtod for an exact answer.
        std::string copy(rest);
        value = std::strtod(copy.c_str(), nullptr);
        if (!std::isfinite(value)) return false;
    } else if (ec != std::errc()) {
        return false;
    }
    if (negative) value = -value;
    return std::isfinite(value);
}

}  // namespace

void append_number_text(std::string_view number_text, std::string& out) {
    double value = 0;
    if (!read_number(number_text, value)) {
        out += '0';
        return;
    }
    append_js_number(value, out);
}

std::string number_text_for_output(std::string_view number_text) {
    std::string out;
    append_number_text(number_text, out);
    return out;
}

}  // namespace tl::convert
