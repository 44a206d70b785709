// The length of JSON text before it is written, so that a converter can
// refuse an output above the output limit without building it (indenting
// deep nesting can make the text hundreds of times longer than its input, and
// YAML keys that are mappings double their escapes at every level).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "tl/core/value.hpp"

namespace tl::convert {

// Length of write_json(value, depth, pretty = true, indent). With `exact`
// false every number counts as 25 characters (the longest text
// format_js_number gives) and every string byte as 6 (the longest escape), so
// the result is an upper bound that neither prints numbers nor scans strings.
// Iterative.
std::uint64_t pretty_json_size(const core::JsonValue& value, std::size_t depth, std::size_t indent, bool exact);
// The exact length of write_json(value, 0, pretty = false, 0).
std::uint64_t write_json_compact_size(const core::JsonValue& value);

}  // namespace tl::convert
