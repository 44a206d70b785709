// Every converter option, declared once with its key, default, label and,
// for a number, the range its control offers: the registry row lists it (the
// convert page draws its control and a new tab gets its default) and the
// converter reads it by the same key and default.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "tl/convert/options.hpp"
#include "tl/convert/registry.hpp"

namespace tl::convert {

namespace declare {

constexpr OptionSpec text(std::string_view key, std::string_view fallback, std::string_view label) {
    return {fallback, key, label, {}, OptionKind::Text};
}
constexpr OptionSpec number(std::string_view key, double fallback, std::string_view label, NumberRange range) {
    return {fallback, key, label, {}, OptionKind::Number, range};
}
constexpr OptionSpec boolean(std::string_view key, bool fallback, std::string_view label) {
    return {fallback, key, label, {}, OptionKind::Bool};
}
constexpr OptionSpec choice(std::string_view key, std::string_view fallback, std::string_view label,
                            std::span<const OptionChoice> choices) {
    return {fallback, key, label, choices, OptionKind::Select};
}

}  // namespace declare

// The values of the choices that the converters act on.
inline constexpr std::string_view kJsonToText = "json-to-text";
inline constexpr std::string_view kTextToJson = "text-to-json";
inline constexpr std::string_view kDraft07 = "draft-07";
inline constexpr std::string_view kDraft202012 = "2020-12";
inline constexpr std::string_view kQueryMode = "query";
inline constexpr std::string_view kFormMode = "form";

inline constexpr OptionChoice kDirectionChoices[] = {
    {kJsonToText, "convert.direction.jsonToText"},
    {kTextToJson, "convert.direction.textToJson"},
};
inline constexpr OptionChoice kDraftChoices[] = {
    {kDraft07, "convert.schemaDraft.draft07"},
    {kDraft202012, "convert.schemaDraft.draft202012"},
};
inline constexpr OptionChoice kQueryModeChoices[] = {
    {kQueryMode, "convert.queryMode.query"},
    {kFormMode, "convert.queryMode.form"},
};

// The first option of every two-way converter.
inline constexpr OptionSpec kDirectionOption =
    declare::choice("direction", kJsonToText, "convert.option.direction", kDirectionChoices);

inline constexpr OptionSpec kYamlIndent = declare::number("indent", 2, "convert.option.indent", {0, 32});
inline constexpr OptionSpec kYamlLineWidth = declare::number("lineWidth", 0, "convert.option.lineWidth", {0, 200});
inline constexpr OptionSpec kYamlPreserveComments =
    declare::boolean("preserveComments", false, "convert.option.preserveComments");

inline constexpr OptionSpec kXmlRootName = declare::text("rootName", "root", "convert.option.rootName");
inline constexpr OptionSpec kXmlAttributePrefix =
    declare::text("attributePrefix", "@_", "convert.option.attributePrefix");
inline constexpr OptionSpec kXmlArrayNodeName = declare::text("arrayNodeName", "item", "convert.option.arrayNodeName");

inline constexpr OptionSpec kCsvDelimiter = declare::text("delimiter", ",", "convert.option.delimiter");
inline constexpr OptionSpec kCsvHeader = declare::boolean("header", true, "convert.option.header");
inline constexpr OptionSpec kCsvTypeInference =
    declare::boolean("typeInference", false, "convert.option.typeInference");

inline constexpr OptionSpec kTypeScriptRootName = declare::text("rootName", "RootObject", "convert.option.rootName");
inline constexpr OptionSpec kTypeScriptExportInterface =
    declare::boolean("exportInterface", true, "convert.option.exportInterface");
inline constexpr OptionSpec kTypeScriptOptionalFields =
    declare::boolean("optionalFields", true, "convert.option.optionalFields");

inline constexpr OptionSpec kJavaPackageName =
    declare::text("packageName", "com.example.model", "convert.option.packageName");
inline constexpr OptionSpec kJavaClassName = declare::text("className", "Root", "convert.option.className");
inline constexpr OptionSpec kJavaUseLombok = declare::boolean("useLombok", true, "convert.option.useLombok");

inline constexpr OptionSpec kGoRootName = declare::text("rootName", "Root", "convert.option.rootName");
inline constexpr OptionSpec kGoUsePointer = declare::boolean("usePointer", false, "convert.option.usePointer");
inline constexpr OptionSpec kGoJsonTag = declare::boolean("jsonTag", true, "convert.option.jsonTag");

inline constexpr OptionSpec kSchemaDraft =
    declare::choice("draft", kDraft07, "convert.option.schemaDraft", kDraftChoices);
inline constexpr OptionSpec kSchemaRequireAll = declare::boolean("requireAll", true, "convert.option.requireAll");

inline constexpr OptionSpec kQueryModeOption =
    declare::choice("mode", kQueryMode, "convert.option.queryMode", kQueryModeChoices);
inline constexpr OptionSpec kQueryEncode = declare::boolean("encode", true, "convert.option.encode");

// An option's value read with the getter of its kind, under its key and with
// its default (the default's type is checked where the registry is built).
inline std::string read_text(const ConvertOptions& options, const OptionSpec& option) {
    return get_text_option(options, option.key, std::get<std::string_view>(option.default_value));
}
inline double read_number(const ConvertOptions& options, const OptionSpec& option) {
    return get_number_option(options, option.key, std::get<double>(option.default_value));
}
inline bool read_bool(const ConvertOptions& options, const OptionSpec& option) {
    return get_bool_option(options, option.key, std::get<bool>(option.default_value));
}
// A choice: one of the option's values, else its default.
inline std::string read_choice(const ConvertOptions& options, const OptionSpec& option) {
    std::vector<std::string_view> values;
    for (const OptionChoice& c : option.choices) values.push_back(c.value);
    return get_choice_option(options, option.key, values, std::get<std::string_view>(option.default_value));
}

}  // namespace tl::convert
