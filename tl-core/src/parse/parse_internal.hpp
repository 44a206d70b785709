// Entries of the strict parse for the core's own text operations.
#pragma once

#include <cstdint>
#include <string_view>

#include "tl/core/parse.hpp"

namespace tl::core::detail {

// parse_json(text, false, false) whose document points into `text` instead of
// holding a copy: for callers that finish with the document before the text
// goes away (format, minify, diff).
Result<JsonDocument, ParseError> parse_json_borrowed(std::string_view text);

// The TooLarge error of a text of `size` bytes.
ParseError too_large_error(std::size_t size);

// The ParseError of a failed strict read of `text` (without removals): the
// bracket pre-scan's NestingTooDeep when it trips, else the classified error.
ParseError reading_failure(std::string_view text, const ReaderError& error);

// True when `needle` occurs in `haystack`: the reader errors are classified
// by the words of their messages.
inline bool contains(std::string_view haystack, std::string_view needle) {
    return haystack.find(needle) != std::string_view::npos;
}

// The numeric value of a key made of ASCII digits (an array-index key); shared
// by JavaScript property order and the sorted order.
inline std::uint64_t index_value(std::string_view key) {
    std::uint64_t v = 0;
    for (char c : key) v = v * 10 + static_cast<std::uint64_t>(c - '0');
    return v;
}

}  // namespace tl::core::detail
