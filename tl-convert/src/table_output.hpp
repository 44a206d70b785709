// Large outputs: the length of pretty JSON text before it is written, so
// that a converter can refuse an output above the output limit without
// building it (indenting deep nesting can make the text hundreds of times
// longer than its input), and the reservation of a large output buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "tl/core/value.hpp"

namespace tl::convert {

// Length of write_json_string(text).
std::uint64_t json_string_size(std::string_view text);

// Length of write_json(value, depth, pretty = true, indent). With `exact`
// false every number counts as 25 characters (the longest text
// format_js_number gives) and every string byte as 6 (the longest escape), so
// the result is an upper bound that neither prints numbers nor scans strings.
// Iterative.
std::uint64_t pretty_json_size(const core::JsonValue& value, std::size_t depth, std::size_t indent, bool exact);

// Reserves `bytes` in `out`, asking for huge pages when the buffer is large:
// an output of many megabytes is written front to back once, and taking its
// pages one fault at a time costs more than writing it on many machines
// (virtual machines above all). Only a hint: without support nothing changes.
void reserve_large_output(std::string& out, std::size_t bytes);

}  // namespace tl::convert
