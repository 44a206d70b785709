// The reader loop behind read_json and parse_json, over a text that the
// caller keeps alive: plain strings and numbers of the document point into it.
#pragma once

#include <cstdint>
#include <string_view>

#include "tl/core/reader.hpp"

namespace tl::core::detail {

// The message of an exceeded nesting limit.
inline constexpr std::string_view kDepthLimitMessage = "recursion limit exceeded";

// Reads `text` into `doc` (sets its root). max_depth 0 means no limit.
// Returns false with `error` filled when the text is not one JSON value.
// `in_js_order`, when given, tells whether every object's keys came in
// JavaScript property order already (so normalize_key_order has nothing to do).
bool read_strict(std::string_view text, std::uint32_t max_depth, JsonDocument& doc, bool& saw_duplicate_key,
                 ReaderError& error, bool* in_js_order = nullptr);

}  // namespace tl::core::detail
