// The registry, the option getters, the error texts and the checks of the
// conversion entry that come before any converter runs.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "converters.hpp"
#include "test_support.hpp"
#include "tl/convert/registry.hpp"

namespace tl::convert {
namespace {

// The option of a converter by its key, or null.
const OptionSpec* option_of(std::string_view id, std::string_view key) {
    const ConverterInfo* row = find_converter(id);
    if (!row) return nullptr;
    for (const OptionSpec& o : row->options)
        if (o.key == key) return &o;
    return nullptr;
}

TEST(Registry, ListsTheConvertersInPageOrder) {
    const char* ids[] = {"yaml", "xml", "csv", "typescript", "java", "go", "json-schema", "table", "url-query"};
    ASSERT_EQ(CONVERTERS.size(), std::size(ids));
    for (std::size_t i = 0; i < std::size(ids); ++i) EXPECT_EQ(CONVERTERS[i].id, ids[i]);
    EXPECT_EQ(find_converter("yaml-to-json")->directions, ConverterDirection::Both);
    EXPECT_EQ(find_converter("json-to-typescript")->directions, ConverterDirection::JsonToText);
    EXPECT_EQ(find_converter("json-to-typescript")->label_key, "convert.types.ts");
    EXPECT_TRUE(find_converter("table")->options.empty());
}

// What a new tab gets for each converter (Number options read as doubles),
// and the choices the convert page offers.
TEST(Registry, OptionsAndTheirDefaults) {
    struct Case {
        const char* id;
        ConvertOptions defaults;
    };
    const std::string to_text = "json-to-text";
    const Case cases[] = {
        {"yaml", {{"direction", to_text}, {"indent", 2.0}, {"lineWidth", 0.0}, {"preserveComments", false}}},
        {"xml",
         {{"direction", to_text},
          {"rootName", std::string("root")},
          {"attributePrefix", std::string("@_")},
          {"arrayNodeName", std::string("item")}}},
        {"csv-to-json",
         {{"direction", to_text}, {"delimiter", std::string(",")}, {"header", true}, {"typeInference", false}}},
        {"typescript", {{"rootName", std::string("RootObject")}, {"exportInterface", true}, {"optionalFields", true}}},
        {"java",
         {{"packageName", std::string("com.example.model")}, {"className", std::string("Root")}, {"useLombok", true}}},
        {"go", {{"rootName", std::string("Root")}, {"usePointer", false}, {"jsonTag", true}}},
        {"json-schema", {{"draft", std::string("draft-07")}, {"requireAll", true}}},
        {"table", {}},
        {"json-to-query", {{"mode", std::string("query")}, {"encode", true}}},
    };
    for (const Case& c : cases) {
        const ConverterInfo* row = find_converter(c.id);
        ASSERT_NE(row, nullptr) << c.id;
        EXPECT_EQ(default_options(*row), c.defaults) << c.id;
    }

    const OptionSpec* direction = option_of("yaml", "direction");
    ASSERT_NE(direction, nullptr);
    EXPECT_EQ(direction->kind, OptionKind::Select);
    ASSERT_EQ(direction->choices.size(), 2u);
    EXPECT_EQ(direction->choices[1].value, "text-to-json");
    const OptionSpec* indent = option_of("yaml", "indent");
    ASSERT_NE(indent, nullptr);
    EXPECT_EQ(indent->kind, OptionKind::Number);
    const OptionSpec* draft = option_of("json-schema", "draft");
    ASSERT_NE(draft, nullptr);
    ASSERT_EQ(draft->choices.size(), 2u);
    EXPECT_EQ(draft->choices[1].label_key, "convert.schemaDraft.draft202012");
}

// The defaults a tab starts with are the ones each converter falls back to.
TEST(Registry, ConvertersRunTheSameWithTheirDefaults) {
    std::size_t converted = 0;
    for (const char* json :
         {R"([{"a_b":1,"c":[true,null],"d":{"e":"x"}},{"a_b":2.5}])", R"({"a_b":1,"d":{"e":"x"}})"}) {
        for (const ConverterInfo& row : CONVERTERS) {
            auto with_defaults = convert(row.id, json, default_options(row));
            auto without = convert(row.id, json, {});
            ASSERT_EQ(with_defaults.has_value(), without.has_value()) << row.id << " " << json;
            if (with_defaults) {
                EXPECT_EQ(*with_defaults, *without) << row.id << " " << json;
                ++converted;
            }
        }
    }
    // Only the table refuses the object, and only url-query the array.
    EXPECT_EQ(converted, 2 * CONVERTERS.size() - 2);
}

// What the compile-time checks of the table cannot see: function addresses.
TEST(Registry, EveryRowHasTheFunctionsOfItsDirections) {
    for (const ConverterInfo& row : CONVERTERS) {
        EXPECT_EQ(row.json_to_text != nullptr, row.directions != ConverterDirection::TextToJson) << row.id;
        EXPECT_EQ(row.text_to_json != nullptr, row.directions != ConverterDirection::JsonToText) << row.id;
    }
}

TEST(Registry, FindConverterByIdOrAliasExactly) {
    struct Case {
        const char* id;
        const char* row;  // nullptr: not found
    };
    // clang-format off
    const Case cases[] = {
        {"yaml", "yaml"},         {"json-to-yaml", "yaml"},       {"yaml-to-json", "yaml"},
        {"xml-to-json", "xml"},   {"csv-to-json", "csv"},         {"json-to-typescript", "typescript"},
        {"json-to-java", "java"}, {"json-to-go", "go"},           {"json-to-json-schema", "json-schema"},
        {"json-to-table", "table"}, {"json-to-query", "url-query"}, {"url-query", "url-query"},
        {"YAML", nullptr},        {" yaml", nullptr},             {"yaml ", nullptr},
        {"json-to-url-query", nullptr}, {"", nullptr},
    };
    // clang-format on
    for (const Case& c : cases) {
        const ConverterInfo* info = find_converter(c.id);
        if (c.row == nullptr) {
            EXPECT_EQ(info, nullptr) << c.id;
        } else {
            ASSERT_NE(info, nullptr) << c.id;
            EXPECT_EQ(info->id, c.row) << c.id;
        }
    }
}

TEST(ConvertErrorText, EveryKindDisplays) {
    struct Case {
        ConvertError error;
        const char* text;
    };
    const Case cases[] = {
        {ConvertError::unknown_converter("YAML"), "未知的转换器：YAML"},
        {ConvertError::empty_input(SourceFormat::Xml), "XML 输入为空"},
        {ConvertError::no_document(SourceFormat::Yaml), "YAML 未解析到任何文档"},
        {ConvertError::input_too_large(33554433, 33554432), "输入过大：33554433 字节，上限 33554432 字节"},
        {ConvertError::output_too_large(134217729, 134217728), "输出过大：134217729 字节，上限 134217728 字节"},
        {ConvertError::nesting_too_deep(513, 512), "嵌套过深：513 层，上限 512 层"},
        {ConvertError::json_syntax(2, 5, "expected value at line 2 column 5"),
         "JSON 解析失败（第 2 行第 5 列）：expected value at line 2 column 5"},
        {ConvertError::yaml_syntax(3, 1, "m"), "YAML 解析失败（第 3 行第 1 列）：m"},
        {ConvertError::xml_syntax(1, 1, "XML 文档缺少根元素"), "XML 解析失败（第 1 行第 1 列）：XML 文档缺少根元素"},
        {ConvertError::csv_syntax(2, "Quoted field unterminated"),
         "CSV 解析失败（第 2 行）：Quoted field unterminated"},
        {ConvertError::invalid_option("rootName", "rootName 不是合法的 XML 节点名：1abc"),
         "选项 rootName 非法：rootName 不是合法的 XML 节点名：1abc"},
        {ConvertError::unsupported("x"), "输入结构不支持该转换：x"},
        {ConvertError::failed("y"), "转换失败：y"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.error.display_text(), c.text);
    EXPECT_EQ(display_text(SourceFormat::Csv), "CSV");
}

TEST(Options, TypedGettersFallBackToTheDefault) {
    ConvertOptions o;
    o["blank4"] = std::string(" 4 ");
    o["wide4"] = std::string(
        "\u3000"
        "4.5\u00a0");
    o["empty"] = std::string("");
    o["letters"] = std::string("abc");
    o["inf"] = std::string("inf");
    o["nan"] = std::string("NaN");
    o["big"] = std::string("1e400");
    o["exp"] = std::string("+1e2");
    o["half"] = std::string(".5");
    o["trail"] = std::string("4.");
    o["noexp"] = std::string("4e");
    o["infnum"] = std::numeric_limits<double>::infinity();
    o["three"] = 3.0;
    o["yes"] = true;
    o["truetext"] = std::string("true");
    o["draft"] = std::string("2020-12");
    o["draftbad"] = std::string("Draft-07");

    struct NumberCase {
        const char* key;
        double expected;
    };
    const NumberCase numbers[] = {
        {"blank4", 4}, {"wide4", 4.5}, {"empty", 9}, {"letters", 9}, {"inf", 9},
        {"nan", 9},    {"big", 9},     {"exp", 100}, {"half", .5},   {"trail", 4},
        {"noexp", 9},  {"infnum", 9},  {"three", 3}, {"yes", 9},     {"absent", 9},
    };
    for (const NumberCase& c : numbers) EXPECT_EQ(get_number_option(o, c.key, 9), c.expected) << c.key;

    EXPECT_EQ(get_text_option(o, "empty", "d"), "");
    EXPECT_EQ(get_text_option(o, "blank4", "d"), " 4 ");
    EXPECT_EQ(get_text_option(o, "three", "d"), "d");
    EXPECT_EQ(get_text_option(o, "absent", "d"), "d");

    EXPECT_EQ(get_bool_option(o, "yes", false), true);
    EXPECT_EQ(get_bool_option(o, "truetext", false), false);
    EXPECT_EQ(get_bool_option(o, "three", false), false);

    EXPECT_EQ(get_choice_option(o, "draft", {"draft-07", "2020-12"}, "draft-07"), "2020-12");
    EXPECT_EQ(get_choice_option(o, "draftbad", {"draft-07", "2020-12"}, "draft-07"), "draft-07");
    EXPECT_EQ(get_choice_option(o, "yes", {"draft-07", "2020-12"}, "draft-07"), "draft-07");
}

TEST(ConvertEntry, ChecksTheIdBeforeTheSize) {
    std::string big(kMaxInputBytes + 1, ' ');
    auto r = convert("nope", big, {});
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), ConvertError::unknown_converter("nope"));

    r = convert("YAML", "{}", {});
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().display_text(), "未知的转换器：YAML");

    r = convert("yaml", big, {});
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().display_text(), "输入过大：33554433 字节，上限 33554432 字节");

    // Exactly at the limit the converter runs (and finds only blanks).
    big.pop_back();
    r = convert("yaml", big, {});
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), ConvertError::empty_input(SourceFormat::Json));
}

TEST(ConvertEntry, DirectionFromAliasOrOption) {
    // "a: 1" is YAML but not JSON, so the outcome shows the direction taken.
    struct Case {
        const char* id;
        ConvertOptions options;
        bool yaml_to_json;
    };
    const Case cases[] = {
        {"yaml-to-json", {{"direction", std::string("json-to-text")}}, true},
        {"yaml", {{"direction", std::string("text-to-json")}}, true},
        {"yaml", {{"direction", std::string("Text-To-Json")}}, false},
        {"yaml", {{"direction", true}}, false},
        {"yaml", {}, false},
        {"json-to-yaml", {{"direction", std::string("text-to-json")}}, false},
    };
    for (const Case& c : cases) {
        auto r = convert(c.id, "a: 1", c.options);
        EXPECT_EQ(r.has_value(), c.yaml_to_json) << c.id;
        EXPECT_EQ(reads_json_input(c.id, c.options), !c.yaml_to_json) << c.id;
        if (!c.yaml_to_json) {
            EXPECT_EQ(r.error().kind, ConvertError::Kind::JsonSyntax) << c.id;
        }
    }
    ConvertOptions to_json{{"direction", std::string("text-to-json")}};
    EXPECT_TRUE(reads_json_input("go", to_json));
    EXPECT_TRUE(reads_json_input("no such converter", to_json));
    auto go = convert("go", R"({"a":1})", to_json);
    auto alias = convert("json-to-go", R"({"a":1})", {});
    ASSERT_TRUE(go);
    ASSERT_TRUE(alias);
    EXPECT_EQ(*go, *alias);
}

TEST(ConvertEntry, OutputLimitIsInclusive) {
    // One buffer, moved through both checks, keeps the test quick.
    std::string text;
    text.reserve(kMaxOutputBytes + 1);
    text.resize(kMaxOutputBytes, 'x');
    auto ok = limit_output(std::move(text));
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->size(), kMaxOutputBytes);
    text = std::move(*ok);
    text.push_back('x');
    auto over = limit_output(std::move(text));
    ASSERT_FALSE(over);
    EXPECT_EQ(over.error(), ConvertError::output_too_large(kMaxOutputBytes + 1, kMaxOutputBytes));
}

}  // namespace
}  // namespace tl::convert
