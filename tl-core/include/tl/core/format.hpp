// Formatting and minifying of JSON texts, the key sorting, and CoreError,
// the error of every text operation of the JSON core. Pure functions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "tl/base/result.hpp"
#include "tl/core/parse.hpp"
#include "tl/core/value.hpp"

namespace tl::core {

enum class IndentStyle : std::uint8_t { TwoSpaces, FourSpaces, Tab };

// The settings value indentSize as a style: 0 is Tab, 4 FourSpaces, anything
// else TwoSpaces.
IndentStyle indent_from_size(std::uint64_t indent_size);
// Two blanks, four blanks or one TAB.
std::string_view indent_unit(IndentStyle style);

// The longest text that formatting, minifying and JSON5 write (256 MiB):
// indenting deep nesting can make a document of a megabyte gigabytes long.
// Longer outputs are refused before they are allocated.
inline constexpr std::size_t kMaxOutputBytes = 268435456;

// DiffLimit: the diff of two documents passed its bound on the differences
// it lists or the path steps it builds (see diff.hpp).
enum class CoreErrorKind : std::uint8_t { Parse, Json5, Serialize, Encoding, DiffLimit };

struct CoreError {
    CoreErrorKind kind = CoreErrorKind::Parse;
    ParseError parse;  // Parse and Json5
    std::string text;  // Serialize (the writer's error text) and Encoding (the UTF-8 problem)

    static CoreError from_parse(ParseError error);
    static CoreError from_json5(ParseError error);
    static CoreError serialize(std::string text);
    static CoreError encoding(std::string text);
    // Serialize with "输出过大：{size} 字节，上限 268435456 字节".
    static CoreError output_too_large(std::uint64_t size);
    static CoreError diff_limit();

    // Parse: the ParseError display text; Json5: "JSON5 解析失败：{}";
    // Serialize: "序列化失败：{}"; Encoding: "输出编码失败：{}"; DiffLimit:
    // "difference limit exceeded".
    std::string display_text() const;
};

// Parses strictly and writes the pretty layout; sort puts every object's keys
// into sorted order first. Both fail with output_too_large past
// kMaxOutputBytes.
Result<std::string, CoreError> format_json(std::string_view text, bool sort, IndentStyle indent);
// Parses strictly and writes the compact layout.
Result<std::string, CoreError> minify_json(std::string_view text, bool sort);

// The pretty layout of a value: LF and the indent unit per level, ": " after
// keys, "[]" and "{}" for empty containers, no LF at the end. Fails with
// output_too_large past kMaxOutputBytes (measured before anything is
// allocated) and with Encoding when the written text is not UTF-8.
Result<std::string, CoreError> pretty_print(const JsonValue& value, IndentStyle indent);

// Index keys first (ascending), then the others by UTF-16 code units.
bool is_sorted_key_less(std::string_view a, std::string_view b);
// A deep copy of the value with every object's members in sorted order.
JsonDocument sort_keys(const JsonValue& value);
// The same order applied in place, for a value the caller owns.
void sort_keys_in_place(JsonValue& value);

}  // namespace tl::core
