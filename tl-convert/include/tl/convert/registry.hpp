// The converter registry and the single conversion entry.
//
//   auto out = tl::convert::convert("json-to-yaml", text, options);
//   if (!out) show(out.error().display_text());
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "tl/base/result.hpp"
#include "tl/convert/error.hpp"
#include "tl/convert/options.hpp"

namespace tl::convert {

// Inputs above this many bytes are refused before any converter runs.
inline constexpr std::uint64_t kMaxInputBytes = 33'554'432;
// Outputs above this many bytes are dropped.
inline constexpr std::uint64_t kMaxOutputBytes = 134'217'728;
// Deepest nesting any converter accepts in its input.
inline constexpr std::uint64_t kMaxNestingDepth = 512;

enum class ConverterDirection : std::uint8_t {
    JsonToText = 0,  // JSON in, the converter's format out
    TextToJson = 1,  // no converter uses it
    Both = 2,        // the "direction" option or a directional alias decides
};

enum class OptionKind : std::uint8_t { Text = 0, Number = 1, Bool = 2, Select = 3 };

// The static default of an option, in the order Text, Number, Bool.
using OptionDefault = std::variant<std::string_view, double, bool>;

struct OptionChoice {
    std::string_view value;
    std::string_view label_key;
};

// The values a number option's control offers; a value typed into it is
// clamped too. Both 0 for the other kinds.
struct NumberRange {
    double min = 0;
    double max = 0;
};

struct OptionSpec {
    OptionDefault default_value;
    std::string_view key;
    std::string_view label_key;
    std::span<const OptionChoice> choices;  // empty unless kind is Select
    OptionKind kind;
    NumberRange range{};  // for kind Number
};

// A converter's work in one direction: the input text and the options give
// the output text or the error.
using ConvertFunction = Result<std::string, ConvertError> (*)(std::string_view input, const ConvertOptions& options);

// Another name of a converter. It names its direction too, JsonToText or
// TextToJson: "yaml-to-json" reads YAML whatever the "direction" option holds.
struct ConverterAlias {
    std::string_view name;
    ConverterDirection direction;
};

// One converter: everything the convert page, the lookup and the entry know
// of it.
struct ConverterInfo {
    std::string_view id;
    std::string_view label_key;
    std::span<const OptionSpec> options;
    ConverterDirection directions;
    std::span<const ConverterAlias> aliases;
    ConvertFunction json_to_text;  // null when it never reads JSON
    ConvertFunction text_to_json;  // null when it never writes JSON
};

// The converters, in the order the convert page lists them:
// yaml, xml, csv, typescript, java, go, json-schema, table, url-query.
extern const std::span<const ConverterInfo> CONVERTERS;

// The registry row for an id or alias (exact, case-sensitive), or nullptr.
const ConverterInfo* find_converter(std::string_view id);

// An option map holding every option's default, as a new tab gets it.
ConvertOptions default_options(const ConverterInfo& info);

// Whether `convert` reads JSON for this id (or alias) and these options:
// one-way converters and the "json-to-..." aliases always do, a two-way
// converter unless its "direction" option is "text-to-json" and the
// "...-to-json" aliases never. An unknown id counts as JSON.
bool reads_json_input(std::string_view id, const ConvertOptions& options);

// Runs the converter named by `id` (an id or alias) on `input`.
Result<std::string, ConvertError> convert(std::string_view id, std::string_view input, const ConvertOptions& options);

}  // namespace tl::convert
