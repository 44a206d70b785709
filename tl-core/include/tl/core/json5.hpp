// JSON5 to JSON: our own JSON5 reader, then JavaScript key order and the
// pretty writer. Pure functions.
#pragma once

#include <string>
#include <string_view>

#include "tl/base/result.hpp"
#include "tl/core/format.hpp"
#include "tl/core/parse.hpp"
#include "tl/core/value.hpp"

namespace tl::core {

// Deepest nesting the JSON5 reader accepts; deeper input fails with
// "recursion limit exceeded" (the pretty output of deeper documents grows
// with the square of the depth).
inline constexpr std::uint32_t kMaxJson5Depth = 512;

// Reads a JSON5 text into a document that owns a copy of it. Numbers become
// valid JSON number text: hexadecimal as its decimal integer, a leading "+"
// dropped, ".5" as 0.5, "5." as 5.0; Infinity and NaN become null. Members
// stay in source order (a repeated key keeps its first position and its last
// value). The error is the JSON5 path's ParseError.
Result<JsonDocument, ParseError> parse_json5(std::string_view text);

// The JSON5 text as pretty JSON with the members in JavaScript property order.
// Fails with Json5 (reading) or Encoding (writing).
Result<std::string, CoreError> json5_to_json(std::string_view text, IndentStyle indent);

}  // namespace tl::core
