// Entries of the strict parse for the core's own text operations.
#pragma once

#include <string_view>

#include "tl/core/parse.hpp"

namespace tl::core::detail {

// parse_json(text, false, false) whose document points into `text` instead of
// holding a copy: for callers that finish with the document before the text
// goes away (format, minify, diff).
Result<JsonDocument, ParseError> parse_json_borrowed(std::string_view text);

}  // namespace tl::core::detail
