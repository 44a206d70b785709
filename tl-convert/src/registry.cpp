#include "tl/convert/registry.hpp"

#include <algorithm>

#include "converters.hpp"
#include "option_specs.hpp"

namespace tl::convert {

namespace {

using enum ConverterDirection;

// Each converter's options and aliases, in the order of the rows below.
constexpr OptionSpec kYamlOptions[] = {kDirectionOption, kYamlIndent, kYamlLineWidth, kYamlPreserveComments};
constexpr ConverterAlias kYamlAliases[] = {{"json-to-yaml", JsonToText}, {"yaml-to-json", TextToJson}};

constexpr OptionSpec kXmlOptions[] = {kDirectionOption, kXmlRootName, kXmlAttributePrefix, kXmlArrayNodeName};
constexpr ConverterAlias kXmlAliases[] = {{"json-to-xml", JsonToText}, {"xml-to-json", TextToJson}};

constexpr OptionSpec kCsvOptions[] = {kDirectionOption, kCsvDelimiter, kCsvHeader, kCsvTypeInference};
constexpr ConverterAlias kCsvAliases[] = {{"json-to-csv", JsonToText}, {"csv-to-json", TextToJson}};

constexpr OptionSpec kTypeScriptOptions[] = {kTypeScriptRootName, kTypeScriptExportInterface,
                                             kTypeScriptOptionalFields};
constexpr ConverterAlias kTypeScriptAliases[] = {{"json-to-typescript", JsonToText}};

constexpr OptionSpec kJavaOptions[] = {kJavaPackageName, kJavaClassName, kJavaUseLombok};
constexpr ConverterAlias kJavaAliases[] = {{"json-to-java", JsonToText}};

constexpr OptionSpec kGoOptions[] = {kGoRootName, kGoUsePointer, kGoJsonTag};
constexpr ConverterAlias kGoAliases[] = {{"json-to-go", JsonToText}};

constexpr OptionSpec kSchemaOptions[] = {kSchemaDraft, kSchemaRequireAll};
constexpr ConverterAlias kSchemaAliases[] = {{"json-to-json-schema", JsonToText}};

constexpr ConverterAlias kTableAliases[] = {{"json-to-table", JsonToText}};

constexpr OptionSpec kQueryOptions[] = {kQueryModeOption, kQueryEncode};
constexpr ConverterAlias kQueryAliases[] = {{"json-to-query", JsonToText}};

// One row per converter, in the order the convert page lists them. A new
// converter is one more row here, its options declared in option_specs.hpp
// and listed above with its aliases, its functions in converters.hpp and its
// label in the catalogues; the checks below refuse a row whose parts
// disagree.
constexpr ConverterInfo kConverters[] = {
    {"yaml", "convert.types.yaml", kYamlOptions, Both, kYamlAliases, json_to_yaml, yaml_to_json},
    {"xml", "convert.types.xml", kXmlOptions, Both, kXmlAliases, json_to_xml, xml_to_json},
    {"csv", "convert.types.csv", kCsvOptions, Both, kCsvAliases, json_to_csv, csv_to_json},
    {"typescript", "convert.types.ts", kTypeScriptOptions, JsonToText, kTypeScriptAliases, json_to_typescript, nullptr},
    {"java", "convert.types.java", kJavaOptions, JsonToText, kJavaAliases, json_to_java, nullptr},
    {"go", "convert.types.go", kGoOptions, JsonToText, kGoAliases, json_to_go, nullptr},
    {"json-schema", "convert.types.schema", kSchemaOptions, JsonToText, kSchemaAliases, json_to_json_schema, nullptr},
    {"table", "convert.types.table", {}, JsonToText, kTableAliases, json_to_table, nullptr},
    {"url-query", "convert.types.query", kQueryOptions, JsonToText, kQueryAliases, json_to_url_query, nullptr},
};

// The "direction" option is there exactly when both ways are, and each
// alias names a single direction the row runs. (That each row has the
// functions of its directions is a test: a function's address is not a
// constant in every build.)
constexpr bool row_holds_together(const ConverterInfo& row) {
    const bool direction_option = std::ranges::any_of(row.options, [](const OptionSpec& o) {
                                      return o.key == kDirectionOption.key;
                                  }) == (row.directions == Both);
    const bool aliases = std::ranges::all_of(row.aliases, [&](const ConverterAlias& a) {
        return a.direction != Both && (row.directions == Both || row.directions == a.direction);
    });
    return direction_option && aliases;
}

// The default has the type of the option's kind; a choice's default is one of
// its values, and only a choice has values; a number's default lies in its
// range, and only a number has one.
constexpr bool option_holds_together(const OptionSpec& option) {
    const bool no_range = option.range.min == 0 && option.range.max == 0;
    if (option.kind != OptionKind::Number && !no_range) return false;
    switch (option.kind) {
        case OptionKind::Text:
            return std::holds_alternative<std::string_view>(option.default_value) && option.choices.empty();
        case OptionKind::Number: {
            const double* fallback = std::get_if<double>(&option.default_value);
            return fallback && option.choices.empty() && option.range.min < option.range.max &&
                   option.range.min <= *fallback && *fallback <= option.range.max;
        }
        case OptionKind::Bool: return std::holds_alternative<bool>(option.default_value) && option.choices.empty();
        case OptionKind::Select: {
            const std::string_view* fallback = std::get_if<std::string_view>(&option.default_value);
            return fallback &&
                   std::ranges::any_of(option.choices, [&](const OptionChoice& c) { return c.value == *fallback; });
        }
    }
    return false;
}

// No id or alias names two converters, or one twice.
constexpr bool names_are_unique() {
    auto for_each_name = [](auto visit) {
        for (const ConverterInfo& row : kConverters) {
            visit(row.id);
            for (const ConverterAlias& alias : row.aliases) visit(alias.name);
        }
    };
    bool unique = true;
    for_each_name([&](std::string_view a) {
        std::size_t seen = 0;
        for_each_name([&](std::string_view b) { seen += a == b; });
        unique = unique && seen == 1;
    });
    return unique;
}

static_assert(std::ranges::all_of(kConverters, row_holds_together));
static_assert(std::ranges::all_of(kConverters, [](const ConverterInfo& row) {
    return std::ranges::all_of(row.options, option_holds_together);
}));
static_assert(names_are_unique());

// A name looked up: its row and the direction it fixes (Both: the
// "direction" option decides).
struct Match {
    const ConverterInfo* row = nullptr;
    ConverterDirection direction = JsonToText;
};

Match lookup(std::string_view id) {
    for (const ConverterInfo& row : kConverters) {
        if (row.id == id) return {&row, row.directions};
        for (const ConverterAlias& alias : row.aliases)
            if (alias.name == id) return {&row, alias.direction};
    }
    return {};
}

bool reads_json(const Match& match, const ConvertOptions& options) {
    if (match.direction == Both) return read_choice(options, kDirectionOption) != kTextToJson;
    return match.direction == JsonToText;
}

}  // namespace

constinit const std::span<const ConverterInfo> CONVERTERS{kConverters};

const ConverterInfo* find_converter(std::string_view id) { return lookup(id).row; }

ConvertOptions default_options(const ConverterInfo& info) {
    ConvertOptions options;
    for (const OptionSpec& option : info.options) {
        OptionValue v;
        if (auto t = std::get_if<std::string_view>(&option.default_value)) v = std::string(*t);
        else if (auto d = std::get_if<double>(&option.default_value)) v = *d;
        else v = std::get<bool>(option.default_value);
        options.emplace(std::string(option.key), std::move(v));
    }
    return options;
}

bool reads_json_input(std::string_view id, const ConvertOptions& options) {
    const Match match = lookup(id);
    return !match.row || reads_json(match, options);
}

Result<std::string, ConvertError> convert(std::string_view id, std::string_view input, const ConvertOptions& options) {
    const Match match = lookup(id);
    if (!match.row) return fail(ConvertError::unknown_converter(id));
    if (input.size() > kMaxInputBytes) return fail(ConvertError::input_too_large(input.size(), kMaxInputBytes));
    // Never null: the checks above and the registry's tests hold each row's
    // directions, aliases and functions together.
    const ConvertFunction run = reads_json(match, options) ? match.row->json_to_text : match.row->text_to_json;
    return limit_output(run(input, options));
}

ConvertResult limit_output(ConvertResult result) {
    if (result && result->size() > kMaxOutputBytes)
        return fail(ConvertError::output_too_large(result->size(), kMaxOutputBytes));
    return result;
}

}  // namespace tl::convert
