// JSON to a table description and to a URL query: exact outputs and errors.
#include <gtest/gtest.h>

#include "generator_test_util.hpp"
#include "table_output.hpp"
#include "tl/convert/json_input.hpp"
#include "tl/convert/registry.hpp"

namespace tl::convert {
namespace {

using testing::run;

// Columns are the union of keys in first-seen order, here b, a, c. Each row keeps its own keys in
// its own order, does not gain the missing columns and keeps nested values as JSON. Numbers use
// the shared number text, so 1.50 gives 1.5 and 1e400 gives 0. The index in a non-object element's
// error counts from 1.
TEST(Table, Outputs) {
    const char* cases[][2] = {
        {R"([{"b": 1, "a": 2}, {"c": null, "a": [1, {}]}])",
         "{\n  \"columns\": [\n    \"b\",\n    \"a\",\n    \"c\"\n  ],\n  \"rows\": [\n    {\n      \"b\": 1,\n"
         "      \"a\": 2\n    },\n    {\n      \"c\": null,\n      \"a\": [\n        1,\n        {}\n      ]\n    }\n  ]\n}"},
        {"[]", "{\n  \"columns\": [],\n  \"rows\": []\n}"},
        {"[{}, {}]", "{\n  \"columns\": [],\n  \"rows\": [\n    {},\n    {}\n  ]\n}"},
        {R"([{"n": 1.50, "big": 1e400, "s": "é\u0001"}])",
         "{\n  \"columns\": [\n    \"n\",\n    \"big\",\n    \"s\"\n  ],\n  \"rows\": [\n    {\n      \"n\": 1.5,\n"
         "      \"big\": 0,\n      \"s\": \"é\\u0001\"\n    }\n  ]\n}"},
        {R"([{"a": 1}, 1])", "error: 输入结构不支持该转换：第 2 个数组元素不是对象，无法转换为表格行"},
        {R"([[], {"a": 1}])", "error: 输入结构不支持该转换：第 1 个数组元素不是对象，无法转换为表格行"},
        {R"({"a": 1})", "error: 输入结构不支持该转换：JSON → 表格仅支持数组作为根节点"},
        {"", "error: JSON 输入为空"},
    };
    for (const auto& c : cases) EXPECT_EQ(run(json_to_table, c[0]), c[1]) << c[0];
}

struct QueryCase {
    const char* json;
    ConvertOptions options;
    const char* expected;
};

// By default values and keys are percent-encoded, with a space as %20; a % in the input becomes
// %25. mode "form" writes the space as +, and the uppercase FORM falls back to the default. With
// encode false nothing is escaped. Nested keys join with dots, each array element repeats the key,
// and null, {} and [] give an empty value. !'()*-._~ are left as they are.
TEST(UrlQuery, Outputs) {
    const char* sample = R"({"a": 1, "b": {"c": "x y"}, "d": [1, 2], "e": {}})";
    const QueryCase cases[] = {
        {sample, {}, "a=1&b.c=x%20y&d=1&d=2&e="},
        {sample, {{"mode", std::string("form")}}, "a=1&b.c=x+y&d=1&d=2&e="},
        {sample, {{"mode", std::string("FORM")}}, "a=1&b.c=x%20y&d=1&d=2&e="},
        {sample, {{"encode", false}, {"mode", std::string("form")}}, "a=1&b.c=x y&d=1&d=2&e="},
        {R"({"k=&": "a+b%20", "é": "中", "safe": "!'()*-._~", "n": null, "f": 1.50, "big": 1e400, "t": true, "z": [] })",
         {{"mode", std::string("form")}},
         "k%3D%26=a%2Bb%2520&%C3%A9=%E4%B8%AD&safe=!'()*-._~&n=&f=1.5&big=0&t=true&z="},
        {R"({"": 1, "o": {"": {"x": 1}}, "p": {"q": []}, "r": [[1, [2]], {"s": 3}]})",
         {},
         "=1&o..x=1&p.q=&r=1&r=2&r.s=3"},
        {R"({"": {"a": 1}})", {}, "a=1"},
        {"{}", {}, ""},
        {R"({"a":{"b":{"c":{"d":{"e":{"f":{"g":{"h":{"i":1}, "j": [1, {"k": 2}]}}}}}}}})",
         {},
         "a.b.c.d.e.f.g.h=%7B%22i%22%3A1%7D&a.b.c.d.e.f.g.j=%5B1%2C%7B%22k%22%3A2%7D%5D"},
        {R"({"a":{"b":{"c":{"d":{"e":{"f":{"g":{"h":[1, {"x": "y z"}]}}}}}}}})",
         {{"encode", false}},
         "a.b.c.d.e.f.g.h=[1,{\"x\":\"y z\"}]"},
        {"[1]", {}, "error: 输入结构不支持该转换：JSON → Query 仅支持对象作为根节点"},
        {"\"a\"", {}, "error: 输入结构不支持该转换：JSON → Query 仅支持对象作为根节点"},
    };
    for (const QueryCase& c : cases) EXPECT_EQ(run(json_to_url_query, c.json, c.options), c.expected) << c.json;
}

// Returns the same "error: " text as testing::run, so results through convert compare directly
// with direct calls.
std::string via_entry(std::string_view id, std::string_view input, const ConvertOptions& options) {
    auto result = convert(id, input, options);
    return result ? std::move(result).value() : "error: " + result.error().display_text();
}

// Each input has a different root kind, so the table and URL query rows compare error texts for
// one of them.
TEST(Generators, ReachableThroughConvertByIdAndAlias) {
    struct Row {
        const char* id;
        const char* alias;
        ConvertResult (*converter)(std::string_view, const ConvertOptions&);
    };
    const Row rows[] = {
        {"typescript", "json-to-typescript", json_to_typescript},
        {"java", "json-to-java", json_to_java},
        {"go", "json-to-go", json_to_go},
        {"json-schema", "json-to-json-schema", json_to_json_schema},
        {"table", "json-to-table", json_to_table},
        {"url-query", "json-to-query", json_to_url_query},
    };
    // A direction option has no effect on one-way converters.
    const ConvertOptions options = {{"direction", std::string("text-to-json")}};
    for (const char* input : {R"({"a": [{"b": 1}]})", R"([{"a": 1}])"}) {
        for (const Row& row : rows) {
            const std::string expected = testing::run(row.converter, input);
            EXPECT_EQ(via_entry(row.id, input, options), expected) << row.id;
            EXPECT_EQ(via_entry(row.alias, input, options), expected) << row.alias;
        }
    }
}

// 511 wrappers plus the innermost {} make 512 object levels, matching the 512 arrays. At this
// depth each generator must either succeed or refuse only with Unsupported, such as a rejected
// root kind.
TEST(Generators, HandleTheDeepestAcceptedNesting) {
    std::string objects, arrays = std::string(512, '[') + std::string(512, ']');
    for (int i = 0; i < 511; ++i) objects += "{\"a\": ";
    objects += "{}" + std::string(511, '}');
    for (auto converter :
         {json_to_typescript, json_to_json_schema, json_to_go, json_to_java, json_to_table, json_to_url_query}) {
        for (const std::string* input : {&objects, &arrays}) {
            const ConvertResult result = converter(*input, {});
            if (!result) {
                EXPECT_EQ(result.error().kind, ConvertError::Kind::Unsupported);
            }
        }
    }
    // The Go output nests 512 slice levels, and the innermost empty array gives element type any.
    std::string go_type;
    for (int i = 0; i < 512; ++i) go_type += "[]";
    EXPECT_EQ(via_entry("go", arrays, {}), "type Root " + go_type + "any");
}

TEST(Generators, PrettySizeMatchesTheWriter) {
    for (const char* json : {"1", "[]", "{}", R"({"a": [1, {}, [2.50, "x\"\u0001é"]], "": {"b": null, "c": true}})",
                             R"([[[1e400, -0, 1e21, 0.0000001, 123456789012345678901234]]])"}) {
        auto doc = parse_json_input(json);
        ASSERT_TRUE(doc.has_value()) << json;
        // pretty_json_size with the final flag true must equal the writer's length at starting
        // depths 0 and 2; with false it must be at least that length.
        for (std::size_t depth : {0, 2}) {
            std::string out;
            write_json(doc->root(), depth, true, 2, out);
            EXPECT_EQ(pretty_json_size(doc->root(), depth, 2, true), out.size()) << json;
            EXPECT_GE(pretty_json_size(doc->root(), depth, 2, false), out.size()) << json;
        }
    }
}

// Outputs that indentation or repetition would blow far past the output
// limit are refused without being built.
TEST(Generators, RefuseOutputsPastTheLimitEarly) {
    // The query has 140000 pairs of a 1000-byte key and =1, plus 139999 ampersands, giving
    // 140419999 bytes, which exceeds 134217728. The error reports that exact length.
    const std::string key(1000, 'k');
    std::string repeated = "{\"" + key + "\": [1";
    for (int i = 1; i < 140000; ++i) repeated += ",1";
    repeated += "]}";
    ConvertResult query = json_to_url_query(repeated, {});
    ASSERT_FALSE(query.has_value());
    // Every pair is the key, "=1", joined by "&".
    EXPECT_EQ(query.error(), ConvertError::output_too_large(140000ull * 1002 + 139999, kMaxOutputBytes));

    // One row holds 300000 ones inside 500 arrays, so pretty indentation multiplies the size. The
    // expected length is the table's fixed text around the row plus the row's pretty size at depth
    // 2.
    std::string deep_row = "[{\"a\": " + std::string(500, '[') + "1";
    for (int i = 1; i < 300000; ++i) deep_row += ",1";
    deep_row += std::string(500, ']') + "}]";
    ConvertResult table = json_to_table(deep_row, {});
    ASSERT_FALSE(table.has_value());
    // The full length of the text that was not built.
    auto deep_doc = parse_json_input(deep_row);
    ASSERT_TRUE(deep_doc.has_value());
    const std::uint64_t table_length =
        std::string_view("{\n  \"columns\": [\n    \"a\"\n  ],\n  \"rows\": [\n    ").size() +
        pretty_json_size(deep_doc->root().items()[0], 2, 2, true) + std::string_view("\n  ]\n}").size();
    EXPECT_GT(table_length, kMaxOutputBytes);
    EXPECT_EQ(table.error(), ConvertError::output_too_large(table_length, kMaxOutputBytes));

    // An object with 100000 keys, 500 levels down, would expand into a schema past the limit; only
    // the error kind is checked.
    std::string deep_members;
    for (int i = 0; i < 500; ++i) deep_members += "{\"a\": ";
    deep_members += "{\"k0\": 1";
    for (int i = 1; i < 100000; ++i) deep_members += ", \"k" + std::to_string(i) + "\": 1";
    deep_members += "}" + std::string(500, '}');
    ConvertResult schema = json_to_json_schema(deep_members, {});
    ASSERT_FALSE(schema.has_value());
    EXPECT_EQ(schema.error().kind, ConvertError::Kind::OutputTooLarge);
}

}  // namespace
}  // namespace tl::convert
