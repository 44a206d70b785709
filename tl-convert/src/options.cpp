/*
 * Reads converter options from the key-to-value map, each getter under one key and with a
 * caller-given default. A missing key or a value of the wrong kind gives the default. Numbers may
 * come as doubles or as decimal text, and a choice counts only if it equals an allowed value
 * exactly.
 */
#include "tl/convert/options.hpp"

#include <charconv>
#include <cmath>

#include "text.hpp"

namespace tl::convert {

namespace {

// Points into the map, or null when the key is absent.
const OptionValue* find(const ConvertOptions& options, std::string_view key) {
    auto it = options.find(key);
    return it == options.end() ? nullptr : &it->second;
}

// A decimal floating-point literal (as scan_decimal_number reads it) with a
// finite value.
bool read_decimal(std::string_view text, double& out) {
    const std::optional<DecimalParts> parts = scan_decimal_number(text);
    if (!parts) return false;
    const std::string_view magnitude = parts->magnitude;
    double value = 0;
    auto [end, ec] = std::from_chars(magnitude.data(), magnitude.data() + magnitude.size(), value);
    if (end != magnitude.data() + magnitude.size()) return false;
    if (ec == std::errc::result_out_of_range) {
        // Underflow reads as zero; overflow is not finite. from_chars leaves
        // the value unchanged on range errors: decide by the exponent's sign.
        if (!parts->exponent.starts_with('-')) return false;
        value = 0;
    } else if (ec != std::errc()) {
        return false;
    }
    // The magnitude carries no sign, so the sign is applied here: "-2.5" gives 2.5 and then -2.5.
    out = parts->negative ? -value : value;
    return std::isfinite(out);
}

}  // namespace

std::string get_text_option(const ConvertOptions& options, std::string_view key, std::string_view fallback) {
    const OptionValue* v = find(options, key);
    // Only a stored string counts; a stored bool or number under a text key gives the fallback.
    if (v && std::holds_alternative<std::string>(*v)) return std::get<std::string>(*v);
    return std::string(fallback);
}

// A stored double is used only when finite, so NaN or infinity gives the fallback. Text is trimmed
// of Unicode space before reading: " 4 " gives 4, "abc" gives the fallback. No range is enforced
// here.
double get_number_option(const ConvertOptions& options, std::string_view key, double fallback) {
    const OptionValue* v = find(options, key);
    if (!v) return fallback;
    if (const double* d = std::get_if<double>(v)) return std::isfinite(*d) ? *d : fallback;
    if (const std::string* s = std::get_if<std::string>(v)) {
        double value = 0;
        if (read_decimal(unicode::trim_unicode_space(*s), value)) return value;
    }
    return fallback;
}

// The comparison is exact and case-sensitive, so "Draft-07" falls back even if "draft-07" is
// allowed.
std::string get_choice_option(const ConvertOptions& options, std::string_view key,
                              std::span<const std::string_view> allowed, std::string_view fallback) {
    const OptionValue* v = find(options, key);
    if (v) {
        if (const std::string* s = std::get_if<std::string>(v))
            for (std::string_view a : allowed)
                if (*s == a) return *s;
    }
    return std::string(fallback);
}

// The initializer list outlives the call, so the span over it stays valid.
std::string get_choice_option(const ConvertOptions& options, std::string_view key,
                              std::initializer_list<std::string_view> allowed, std::string_view fallback) {
    return get_choice_option(options, key, std::span<const std::string_view>(allowed.begin(), allowed.size()),
                             fallback);
}

// Only a stored bool counts; the text "true" gives the fallback.
bool get_bool_option(const ConvertOptions& options, std::string_view key, bool fallback) {
    const OptionValue* v = find(options, key);
    if (v && std::holds_alternative<bool>(*v)) return std::get<bool>(*v);
    return fallback;
}

}  // namespace tl::convert
