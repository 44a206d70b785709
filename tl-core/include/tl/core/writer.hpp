// The JSON writers of the core, for any package that writes document values:
// numbers as their source text, strings with the short escapes (\" \\ \b \t
// \n \f \r), other control characters as \u00xx and everything else as
// itself. No recursion.
#pragma once

#include <string>
#include <string_view>

#include "tl/core/value.hpp"

namespace tl::core {

// Appends a JSON string literal (with its quotes).
void append_json_string(std::string& out, std::string_view text);
// The length of that literal, quotes included.
std::size_t json_string_size(std::string_view text);

// Appends the compact layout: no blanks, no line breaks.
void append_compact_json(std::string& out, const JsonValue& value);
// Appends the pretty layout with the given indent unit (see pretty_print).
void append_pretty_json(std::string& out, const JsonValue& value, std::string_view indent_unit);

// The compact layout as a new text.
std::string to_compact_json(const JsonValue& value);

// The first characters of a text that may be far longer.
struct TextPrefix {
    std::string text;
    // True when the whole text is longer than the characters asked for;
    // `text` then holds exactly that many (a preview appends "…").
    bool cut = false;

    bool operator==(const TextPrefix&) const = default;
};

// The compact layout cut after `max_chars` characters (code points), for
// previews: only what is kept is written, so a value of many megabytes costs
// no more than its preview.
TextPrefix write_compact_prefix(const JsonValue& value, std::size_t max_chars);

// Exact byte counts of the two layouts, for reserving output at once.
std::size_t compact_json_size(const JsonValue& value);
std::size_t pretty_json_size(const JsonValue& value, std::string_view indent_unit);

}  // namespace tl::core
