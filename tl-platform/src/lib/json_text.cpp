/*
 * Formats a 32-bit float as JSON number text from the shortest round-tripping output of
 * std::to_chars, choosing fixed or exponent notation by magnitude.
 */
#include "json_text.hpp"

#include <charconv>
#include <cmath>

namespace tl::platform::detail {

std::optional<std::string> format_f32(float value) {
    if (!std::isfinite(value)) return std::nullopt;
    char buffer[64];
    // Zero, and magnitudes from 1e-5 up to below 1e16, use fixed notation.
    const float magnitude = std::fabs(value);
    // Plain decimals for the everyday range, exponent notation outside it.
    if (magnitude == 0.0f || (magnitude >= 1e-5f && magnitude < 1e16f)) {
        auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
        std::string text(buffer, end);
        // Example: 100.0f prints as "100" and becomes "100.0"; 2.5f stays "2.5".
        if (text.find('.') == std::string::npos) text += ".0";
        return text;
    }
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    std::string text(buffer, end);
    // "1e+20" → "1e20", "1.5e-07" → "1.5e-7".
    const auto e = text.find('e');
    std::string mantissa = text.substr(0, e);
    std::string exponent = text.substr(e + 1);
    bool negative = false;
    if (!exponent.empty() && (exponent[0] == '+' || exponent[0] == '-')) {
        negative = exponent[0] == '-';
        exponent.erase(0, 1);
    }
    while (exponent.size() > 1 && exponent[0] == '0') exponent.erase(0, 1);
    // Stripping leading zeros always leaves at least one exponent digit.
    return mantissa + "e" + (negative ? "-" : "") + exponent;
}

}  // namespace tl::platform::detail
