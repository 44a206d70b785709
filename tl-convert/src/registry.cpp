#include "tl/convert/registry.hpp"

#include "converters.hpp"

namespace tl::convert {

namespace {

constexpr OptionChoice DIRECTION_CHOICES[] = {
    {"json-to-text", "convert.direction.jsonToText"},
    {"text-to-json", "convert.direction.textToJson"},
};
constexpr OptionChoice DRAFT_CHOICES[] = {
    {"draft-07", "convert.schemaDraft.draft07"},
    {"2020-12", "convert.schemaDraft.draft202012"},
};
constexpr OptionChoice QUERY_MODE_CHOICES[] = {
    {"query", "convert.queryMode.query"},
    {"form", "convert.queryMode.form"},
};

constexpr OptionSpec DIRECTION = {std::string_view("json-to-text"), "direction", "convert.option.direction",
                                  DIRECTION_CHOICES, OptionKind::Select};

constexpr OptionSpec text(std::string_view key, std::string_view fallback, std::string_view label) {
    return {fallback, key, label, {}, OptionKind::Text};
}
constexpr OptionSpec number(std::string_view key, double fallback, std::string_view label) {
    return {fallback, key, label, {}, OptionKind::Number};
}
constexpr OptionSpec boolean(std::string_view key, bool fallback, std::string_view label) {
    return {fallback, key, label, {}, OptionKind::Bool};
}

constexpr OptionSpec YAML_OPTIONS[] = {
    DIRECTION,
    number("indent", 2, "convert.option.indent"),
    number("lineWidth", 0, "convert.option.lineWidth"),
    boolean("preserveComments", false, "convert.option.preserveComments"),
};
constexpr OptionSpec XML_OPTIONS[] = {
    DIRECTION,
    text("rootName", "root", "convert.option.rootName"),
    text("attributePrefix", "@_", "convert.option.attributePrefix"),
    text("arrayNodeName", "item", "convert.option.arrayNodeName"),
};
constexpr OptionSpec CSV_OPTIONS[] = {
    DIRECTION,
    text("delimiter", ",", "convert.option.delimiter"),
    boolean("header", true, "convert.option.header"),
    boolean("typeInference", false, "convert.option.typeInference"),
};
constexpr OptionSpec TYPESCRIPT_OPTIONS[] = {
    text("rootName", "RootObject", "convert.option.rootName"),
    boolean("exportInterface", true, "convert.option.exportInterface"),
    boolean("optionalFields", true, "convert.option.optionalFields"),
};
constexpr OptionSpec JAVA_OPTIONS[] = {
    text("packageName", "com.example.model", "convert.option.packageName"),
    text("className", "Root", "convert.option.className"),
    boolean("useLombok", true, "convert.option.useLombok"),
};
constexpr OptionSpec GO_OPTIONS[] = {
    text("rootName", "Root", "convert.option.rootName"),
    boolean("usePointer", false, "convert.option.usePointer"),
    boolean("jsonTag", true, "convert.option.jsonTag"),
};
constexpr OptionSpec SCHEMA_OPTIONS[] = {
    {std::string_view("draft-07"), "draft", "convert.option.schemaDraft", DRAFT_CHOICES, OptionKind::Select},
    boolean("requireAll", true, "convert.option.requireAll"),
};
constexpr OptionSpec QUERY_OPTIONS[] = {
    {std::string_view("query"), "mode", "convert.option.queryMode", QUERY_MODE_CHOICES, OptionKind::Select},
    boolean("encode", true, "convert.option.encode"),
};

struct Alias {
    std::string_view alias;
    std::size_t row;
};

constexpr Alias ALIASES[] = {
    {"json-to-yaml", 0}, {"yaml-to-json", 0}, {"json-to-xml", 1},        {"xml-to-json", 1},
    {"json-to-csv", 2},  {"csv-to-json", 2},  {"json-to-typescript", 3}, {"json-to-java", 4},
    {"json-to-go", 5},   {"json-to-json-schema", 6}, {"json-to-table", 7}, {"json-to-query", 8},
};

// The aliases that also fix the direction.
bool is_directional_alias(std::string_view id) {
    return id == "json-to-yaml" || id == "yaml-to-json" || id == "json-to-xml" || id == "xml-to-json" ||
           id == "json-to-csv" || id == "csv-to-json";
}

}  // namespace

const std::array<ConverterInfo, 9> CONVERTERS = {{
    {"yaml", "convert.types.yaml", YAML_OPTIONS, ConverterDirection::Both},
    {"xml", "convert.types.xml", XML_OPTIONS, ConverterDirection::Both},
    {"csv", "convert.types.csv", CSV_OPTIONS, ConverterDirection::Both},
    {"typescript", "convert.types.ts", TYPESCRIPT_OPTIONS, ConverterDirection::JsonToText},
    {"java", "convert.types.java", JAVA_OPTIONS, ConverterDirection::JsonToText},
    {"go", "convert.types.go", GO_OPTIONS, ConverterDirection::JsonToText},
    {"json-schema", "convert.types.schema", SCHEMA_OPTIONS, ConverterDirection::JsonToText},
    {"table", "convert.types.table", {}, ConverterDirection::JsonToText},
    {"url-query", "convert.types.query", QUERY_OPTIONS, ConverterDirection::JsonToText},
}};

const ConverterInfo* find_converter(std::string_view id) {
    for (const ConverterInfo& info : CONVERTERS)
        if (info.id == id) return &info;
    for (const Alias& a : ALIASES)
        if (a.alias == id) return &CONVERTERS[a.row];
    return nullptr;
}

ConvertOptions default_options(const ConverterInfo& info) {
    ConvertOptions options;
    for (const OptionSpec& option : info.options) {
        OptionValue v;
        if (auto t = std::get_if<std::string_view>(&option.default_value))
            v = std::string(*t);
        else if (auto d = std::get_if<double>(&option.default_value))
            v = *d;
        else
            v = std::get<bool>(option.default_value);
        options.emplace(std::string(option.key), std::move(v));
    }
    return options;
}

bool reads_json_input(std::string_view id, const ConvertOptions& options) {
    const ConverterInfo* info = find_converter(id);
    if (!info) return true;
    if (is_directional_alias(id)) return !id.ends_with("-to-json");
    if (info->directions == ConverterDirection::Both)
        return get_choice_option(options, "direction", {"json-to-text", "text-to-json"}, "json-to-text") != "text-to-json";
    return info->directions != ConverterDirection::TextToJson;
}

Result<std::string, ConvertError> convert(std::string_view id, std::string_view input, const ConvertOptions& options) {
    const ConverterInfo* info = find_converter(id);
    if (!info) return fail(ConvertError::unknown_converter(id));
    if (input.size() > MAX_INPUT_BYTES) return fail(ConvertError::input_too_large(input.size(), MAX_INPUT_BYTES));

    const bool to_json = !reads_json_input(id, options);

    ConvertResult result = [&]() -> ConvertResult {
        std::string_view row = info->id;
        if (row == "yaml") return to_json ? yaml_to_json(input, options) : json_to_yaml(input, options);
        if (row == "xml") return to_json ? xml_to_json(input, options) : json_to_xml(input, options);
        if (row == "csv") return to_json ? csv_to_json(input, options) : json_to_csv(input, options);
        if (row == "typescript") return json_to_typescript(input, options);
        if (row == "json-schema") return json_to_json_schema(input, options);
        if (row == "go") return json_to_go(input, options);
        if (row == "java") return json_to_java(input, options);
        if (row == "url-query") return json_to_url_query(input, options);
        return json_to_table(input, {});
    }();
    return limit_output(std::move(result));
}

ConvertResult limit_output(ConvertResult result) {
    if (result && result->size() > MAX_OUTPUT_BYTES)
        return fail(ConvertError::output_too_large(result->size(), MAX_OUTPUT_BYTES));
    return result;
}

}  // namespace tl::convert
