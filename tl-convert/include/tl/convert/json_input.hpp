// The JSON side shared by every converter: reading JSON input within the
// conversion limits, and the package's own JSON writer and number text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "tl/base/result.hpp"
#include "tl/convert/error.hpp"
#include "tl/core/parse.hpp"
#include "tl/core/value.hpp"
#include "tl/core/writer.hpp"

namespace tl::convert {

// Reads a JSON document for a converter: EmptyInput (blank text),
// NestingTooDeep (bracket depth above 512, checked before parsing) or
// JsonSyntax with the reader's position and message.
Result<core::JsonDocument, ConvertError> parse_json_input(std::string_view text);

// The nesting depth of a value: scalars 0, an empty container 1. Iterative.
std::size_t value_depth(const core::JsonValue& value);

// Appends the JSON text of `value` at nesting level `depth` (0 for the root):
// compact without any white space, or pretty with `indent` blanks per level
// and no line break after the last bracket. Iterative.
void write_json(const core::JsonValue& value, std::size_t depth, bool pretty, std::size_t indent, std::string& out);

// Appends `text` as a JSON string literal, quotes included: the core's
// escaping, which is the converters' too.
inline void write_json_string(std::string_view text, std::string& out) { core::append_json_string(out, text); }

// Pretty: a line feed and depth x indent blanks; compact: nothing.
void write_line_break(std::size_t depth, bool pretty, std::size_t indent, std::string& out);

// ECMAScript Number-to-String: the shortest digits that read back to `x`
// (the closest of them), "null" for infinities and NaN, "0" for -0.
std::string format_js_number(double x);
void append_js_number(double x, std::string& out);

// A number's source text read as a 64-bit float and written by
// format_js_number; "0" when the text is not a finite float (1e400).
void append_number_text(std::string_view number_text, std::string& out);
std::string number_text_for_output(std::string_view number_text);

}  // namespace tl::convert
