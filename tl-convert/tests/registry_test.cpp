// The registry, the option getters, the error texts and the checks of the
// conversion entry that come before any converter runs.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "converters.hpp"
#include "test_support.hpp"
#include "tl/convert/registry.hpp"

namespace tl::convert {
namespace {

// Each option's default as default_options stores it: a Number as a double,
// a Bool as a boolean, a Text or a choice as a string.
OptionValue declared_default(const OptionSpec& option) {
    if (const auto* text = std::get_if<std::string_view>(&option.default_value)) return std::string(*text);
    if (const auto* number = std::get_if<double>(&option.default_value)) return *number;
    return std::get<bool>(option.default_value);
}

// A new tab gets one value per option, of the option's kind, and no other.
TEST(Registry, DefaultOptionsHoldEveryOptionOfItsRow) {
    for (const ConverterInfo& row : CONVERTERS) {
        SCOPED_TRACE(row.id);
        const ConvertOptions defaults = default_options(row);
        EXPECT_EQ(defaults.size(), row.options.size());
        for (const OptionSpec& option : row.options) {
            const auto found = defaults.find(std::string(option.key));
            ASSERT_NE(found, defaults.end()) << option.key;
            EXPECT_EQ(found->second, declared_default(option)) << option.key;
            const bool of_its_kind = option.kind == OptionKind::Number ? std::holds_alternative<double>(found->second)
                                     : option.kind == OptionKind::Bool
                                         ? std::holds_alternative<bool>(found->second)
                                         : std::holds_alternative<std::string>(found->second);
            EXPECT_TRUE(of_its_kind) << option.key;
        }
    }
}

// Every converter, in every direction it runs (by its id and by each alias),
// converts with the defaults a tab starts with; those are the values the
// converter falls back to when an option is missing, except the root name
// of XML read back, which has none: under the declared "root" a root element
// of another name stays around its value, without a root name it does not.
TEST(Registry, EveryDirectionConvertsWithTheDeclaredDefaults) {
    const std::string json = R"([{"a_b":1,"c":[true,null],"d":{"e":"x"}},{"a_b":2.5}])";
    const std::string object = R"({"a_b":1,"d":{"e":"x"}})";
    // What each converter that reads text back reads, by its row.
    struct Read {
        std::string_view row;
        std::string text;
    };
    const Read reads[] = {
        {"yaml", "a: 1\nb: [x, 2]\n"},
        {"xml", "<data><a>1</a><b>x</b><b>2</b></data>"},
        {"csv", "a,b\n1,x\n2,y\n"},
    };
    auto read_input = [&](std::string_view row_id) -> const Read* {
        for (const Read& r : reads)
            if (r.row == row_id) return &r;
        return nullptr;
    };
    std::size_t directions_run = 0;
    for (const ConverterInfo& row : CONVERTERS) {
        const ConvertOptions defaults = default_options(row);
        std::vector<std::string_view> names{row.id};
        for (const ConverterAlias& alias : row.aliases) names.push_back(alias.name);
        for (std::string_view name : names) {
            SCOPED_TRACE(std::string(name));
            const bool reads_json = reads_json_input(name, defaults);
            const Read* read = reads_json ? nullptr : read_input(row.id);
            ASSERT_TRUE(reads_json || read);
            // A table takes no object and a URL query no array.
            const std::string& input = read ? read->text : row.id == "url-query" ? object : json;
            auto with_defaults = convert(name, input, defaults);
            auto without = convert(name, input, {});
            ASSERT_TRUE(with_defaults) << with_defaults.error().display_text();
            ASSERT_TRUE(without) << without.error().display_text();
            ++directions_run;
            if (read && read->row == "xml") {
                EXPECT_EQ(testing::compact(*with_defaults), R"({"data":{"a":1,"b":["x",2]}})");
                EXPECT_EQ(testing::compact(*without), R"({"a":1,"b":["x",2]})");
            } else {
                EXPECT_EQ(*with_defaults, *without);
            }
        }
    }
    // The three two-way converters' ids and both aliases, one name for each
    // other converter and its alias.
    EXPECT_EQ(directions_run, 3u * 3u + 2u * (CONVERTERS.size() - 3u));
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
