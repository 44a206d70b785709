// Small text helpers shared by the converters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "tl/base/unicode.hpp"

namespace tl::convert {

// UTF-8 characters and Unicode white space, shared with the application.
using unicode::is_unicode_space;
using unicode::next_char;
using unicode::trim_unicode_space;

inline void append_utf8(char32_t c, std::string& out) { unicode::append_utf8(out, c); }

// True when nothing but Unicode white space is in `text`.
inline bool is_blank(std::string_view text) { return trim_unicode_space(text).empty(); }

// A decimal number with an optional sign, digits with an optional point (a
// digit on at least one side) and an optional exponent, rewritten as JSON
// number text (no "+", no leading zeros, "5." as 5, ".5" as 0.5). False
// when `s` is not such a number.
bool normalize_decimal_number(std::string_view s, std::string& out);

// Reserves `estimate` bytes for an output that is filled front to back. The
// room is address space until written; for large outputs huge pages are
// asked for, since taking tens of megabytes one small page fault at a time
// costs more than writing them on many machines.
void reserve_output(std::string& out, std::size_t estimate);

// The "indent" option as the YAML converters use it: rounded half away from
// zero; below 1 (or not finite) gives 2, above 8 gives 8.
std::size_t clamp_indent(double value);

}  // namespace tl::convert
