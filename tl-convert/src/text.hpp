// Small text helpers shared by the converters (and, from the base package,
// the ASCII classes, the UTF-8 helpers and the large-buffer memory hints).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "tl/base/ascii.hpp"
#include "tl/base/memory.hpp"
#include "tl/base/unicode.hpp"

namespace tl::convert {

// True when nothing but Unicode white space is in `text`.
inline bool is_blank(std::string_view text) { return unicode::trim_unicode_space(text).empty(); }

// The parts of a decimal number: an optional sign, digits with an optional
// point (a digit on at least one side) and an optional exponent with digits.
struct DecimalParts {
    bool negative = false;
    std::string_view magnitude;  // all after the sign
    std::string_view integer;    // the digits before the point; may be empty
    std::string_view fraction;   // the digits after the point; may be empty
    std::string_view exponent;   // after the "e", with its sign; empty without one
};

// The parts of `s` when the whole of it is such a number.
std::optional<DecimalParts> scan_decimal_number(std::string_view s);

// A decimal number (as scan_decimal_number reads it) rewritten as JSON
// number text (no "+", no leading zeros, "5." as 5, ".5" as 0.5). False
// when `s` is not such a number.
bool normalize_decimal_number(std::string_view s, std::string& out);

// Line and column of a byte offset in the positions the YAML and XML errors
// show: both from 1, lines ended by LF, the column counted in characters.
// Offsets past the end count as the end.
std::pair<std::uint64_t, std::uint64_t> line_column_in_chars(std::string_view input, std::size_t offset);

// The "indent" option as the YAML converters use it: rounded half away from
// zero; below 1 (or not finite) gives 2, above 8 gives 8.
std::size_t clamp_indent(double value);

}  // namespace tl::convert
