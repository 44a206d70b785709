#include "text.hpp"

#include <cmath>
#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace tl::convert {

namespace {
bool ascii_digit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

bool normalize_decimal_number(std::string_view s, std::string& out) {
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    std::size_t int_start = i;
    while (i < s.size() && ascii_digit(s[i])) ++i;
    std::string_view int_part = s.substr(int_start, i - int_start);
    std::string_view frac_part;
    if (i < s.size() && s[i] == '.') {
        std::size_t frac_start = ++i;
        while (i < s.size() && ascii_digit(s[i])) ++i;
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
        while (i < s.size() && ascii_digit(s[i])) ++i;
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

void reserve_output(std::string& out, std::size_t estimate) {
    out.reserve(out.size() + estimate);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t huge = std::uintptr_t{2} << 20;
    if (estimate < 2 * huge) return;
    auto begin = reinterpret_cast<std::uintptr_t>(out.data());
    std::uintptr_t first = (begin + huge - 1) & ~(huge - 1);
    std::uintptr_t last = (begin + out.capacity()) & ~(huge - 1);
    if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#endif
}

std::size_t clamp_indent(double value) {
    if (!std::isfinite(value)) return 2;
    double r = std::round(value);  // halves away from zero
    if (r < 1) return 2;
    if (r > 8) return 8;
    return static_cast<std::size_t>(r);
}

}  // namespace tl::convert
