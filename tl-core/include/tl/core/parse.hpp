// The strict parse: one JSON text into a document, or exactly one positioned
// ParseError. Pure functions; any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "tl/base/result.hpp"
#include "tl/core/reader.hpp"
#include "tl/core/value.hpp"

namespace tl::core {

// Largest text the strict parse reads (64 MiB).
inline constexpr std::size_t kMaxInputBytes = 67108864;
// Deepest nesting the strict parse accepts.
inline constexpr std::uint32_t kMaxNestingDepth = 512;

enum class ParseErrorKind : std::uint8_t {
    UnexpectedToken,
    UnexpectedEnd,
    TrailingComma,
    CommentNotAllowed,
    SingleQuote,
    NestingTooDeep,
    TooLarge,
};

// The kind's name as the display text spells it, e.g. "UnexpectedEnd".
std::string_view parse_error_kind_name(ParseErrorKind kind);

struct ParseError {
    std::string message;
    std::uint64_t offset = 0;  // byte offset into the text that was read
    std::uint32_t line = 1;    // from 1
    std::uint32_t column = 1;  // from 1, in UTF-16 code units
    ParseErrorKind kind = ParseErrorKind::UnexpectedToken;

    // "{kind}（第 {line} 行第 {column} 列，偏移 {offset}）：{message}"
    std::string display_text() const;

    bool operator==(const ParseError&) const = default;
};

// Reads one JSON text strictly. The document owns a copy of the text, so the
// caller's text may go away. Object members come out in JavaScript property
// order (normalize_key_order).
Result<JsonDocument, ParseError> parse_json(std::string_view text, bool allow_trailing_commas = false,
                                            bool allow_comments = false);
// The same, adopting the caller's text (no copy).
Result<JsonDocument, ParseError> parse_json(std::string&& text, bool allow_trailing_commas = false,
                                            bool allow_comments = false);

Result<JsonDocument, ParseError> parse_json(const char* text, bool allow_trailing_commas = false,
                                            bool allow_comments = false);

// The bracket pre-scan, which knows nothing but strings: brackets inside a
// string do not count (a backslash there hides the next byte), closing
// brackets never take the depth below 0, comments are not recognised.
// scan_nesting_depth gives the deepest nesting of the whole text;
// find_nesting_past the byte offset of the opening bracket that first takes
// the nesting past `limit`, or npos.
std::size_t scan_nesting_depth(std::string_view text);
std::size_t find_nesting_past(std::string_view text, std::size_t limit);

// Turns a reader error on `text` (the text the reader read) into a ParseError.
ParseError classify_parse_error(std::string_view text, const ReaderError& error);

struct LineColumn {
    std::uint32_t line = 1;
    std::uint32_t column = 1;
    bool operator==(const LineColumn&) const = default;
};

// The 1-based line (LF, CR and CRLF each end one) and the 1-based column in
// UTF-16 code units of a byte offset; offsets past the end count as the end.
LineColumn line_column(std::string_view text, std::uint64_t offset);

// True for "0" and keys like "7" or "4294967294": ASCII digits, no leading
// zero, at most 2^32 - 2. Such keys come first in JavaScript property order.
bool is_array_index_key(std::string_view key);

// JavaScript property order: index keys before the others, ascending among
// themselves; every other pair counts as equal (a stable sort keeps them).
bool is_js_key_order_less(std::string_view a, std::string_view b);

// Puts every object inside `value` into JavaScript property order, in place.
// Objects already in order are left untouched. No recursion.
void normalize_key_order(JsonValue& value);

}  // namespace tl::core
