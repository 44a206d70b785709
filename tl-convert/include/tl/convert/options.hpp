// Converter options: the run-time option map and the typed getters every
// converter reads it with. A missing key, or a value of another kind, gives
// the default that the converter passes.
#pragma once

#include <initializer_list>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace tl::convert {

// One run-time value, in the order Bool, Number, Text.
using OptionValue = std::variant<bool, double, std::string>;

// Ordered by the keys' bytes; keys a converter does not know are ignored.
using ConvertOptions = std::map<std::string, OptionValue, std::less<>>;

// A Text value unchanged (may be empty); anything else gives `fallback`.
std::string get_text_option(const ConvertOptions& options, std::string_view key, std::string_view fallback);

// A finite Number; or a Text that, trimmed of Unicode white space, reads as a
// finite decimal floating-point literal; anything else gives `fallback`.
double get_number_option(const ConvertOptions& options, std::string_view key, double fallback);

// A Text equal (exactly) to one of `allowed`; anything else gives `fallback`.
std::string get_choice_option(const ConvertOptions& options, std::string_view key,
                              std::span<const std::string_view> allowed, std::string_view fallback);
std::string get_choice_option(const ConvertOptions& options, std::string_view key,
                              std::initializer_list<std::string_view> allowed, std::string_view fallback);

// A Bool value; anything else (also the text "true") gives `fallback`.
bool get_bool_option(const ConvertOptions& options, std::string_view key, bool fallback);

}  // namespace tl::convert
