// How the YAML writer spells one string: plain, double-quoted or as a literal
// block. Every choice here is made so that the YAML reader gives back the very
// same string.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tl::convert::yaml {

// True when the plain scalar `s` would read as something other than a string
// (null, a boolean, a number, infinity or NaN), in any letter case.
bool looks_like_yaml_keyword(std::string_view s);

// True when `s` can be written without quotes and reads back unchanged.
bool is_plain_yaml_safe(std::string_view s);

// True when `s` holds a character that YAML cannot carry literally (C0 and C1
// controls other than TAB and LF, DEL, U+2028, U+2029, U+FEFF, U+FFFE, U+FFFF).
bool has_yaml_unprintable(std::string_view s);

// Appends the body of a double-quoted scalar (without the quotes).
void escape_yaml_double_quoted(std::string_view s, std::string& out);

// True when `s` is written as a literal block scalar.
bool is_yaml_block(std::string_view s);

// The header of the literal block for `s` ("|-", "|", "|+", with an
// indentation indicator when the first non-empty line starts with a blank).
std::string yaml_block_header(std::string_view s, std::size_t indent);

// Appends the block's lines, each at `column` blanks and ending with a line
// feed (empty lines carry no blanks).
void write_yaml_block_lines(std::string_view s, std::size_t column, std::string& out);

// Appends `s` as an inline scalar: plain, '"' for the lone quotation mark, or
// double-quoted. `at_column_zero` also quotes texts that would read as a
// document marker there.
void write_yaml_inline_string(std::string_view s, bool at_column_zero, std::string& out);

}  // namespace tl::convert::yaml
