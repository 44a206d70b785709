// JSON input within the conversion limits, the JSON writer and the number
// text shared by every converter.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "test_support.hpp"
#include "tl/convert/json_input.hpp"

namespace tl::convert {
namespace {

// Parses and rewrites with pretty printing off at depth 0, so the output stays on one line.
// Invalid input fails the calling test and returns an empty string.
std::string compact(std::string_view json) {
    auto doc = parse_json_input(json);
    EXPECT_TRUE(doc) << json;
    if (!doc) return {};
    std::string out;
    write_json(doc->root(), 0, false, 2, out);
    return out;
}

// The expected texts follow JavaScript's Number-to-string rules. Plain digits run up to 1e20, and
// 1e21 switches to exponent form, as does anything below 1e-6. Digits are the shortest that
// round-trip, so 0.1 + 0.2 keeps all seventeen. -0 prints as 0, and infinity and NaN print as
// null, as JSON has no form for them.
TEST(FormatJsNumber, FollowsNumberToString) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {1, "1"},
        {-1.5, "-1.5"},
        {123, "123"},
        {123.456, "123.456"},
        {1e20, "100000000000000000000"},
        {1e21, "1e+21"},
        {1e-6, "0.000001"},
        {1e-7, "1e-7"},
        {1.5e300, "1.5e+300"},
        {5e-324, "5e-324"},
        {0.1 + 0.2, "0.30000000000000004"},
        {123456789012345678901234.0, "1.2345678901234569e+23"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        {9007199254740993.0, "9007199254740992"},
        {-1e-7, "-1e-7"},
        {std::numeric_limits<double>::infinity(), "null"},
        {std::nan(""), "null"},
    };
    for (const Case& c : cases) EXPECT_EQ(format_js_number(c.value), c.text) << c.text;
}

// number_text_for_output reads source text as a double and then formats it. Trailing zeros and
// exponent spelling disappear, so 1.50 gives 1.5 and 1E2 gives 100. Both 1e400 and 1e-400 come out
// as 0.
TEST(NumberText, SourceTextReadAsDouble) {
    struct Case {
        const char* source;
        const char* text;
    };
    const Case cases[] = {
        {"1e400", "0"},        {"-1e400", "0"},
        {"1.50", "1.5"},       {"100", "100"},
        {"1E2", "100"},        {"-0", "0"},
        {"0.0000001", "1e-7"}, {"1e-400", "0"},
        {"1.0", "1"},          {"123456789012345678901234", "1.2345678901234569e+23"},
    };
    for (const Case& c : cases) EXPECT_EQ(number_text_for_output(c.source), c.text) << c.source;
}

// Whitespace alone, including the ideographic space U+3000, counts as empty input. 513 opening
// brackets exceed the depth limit of 512. Brackets inside a string literal are not counted, so 600
// of them inside quotes still report depth 513 from the brackets that follow.
TEST(JsonInput, ErrorsAndLimits) {
    struct Case {
        std::string input;
        ConvertError error;
    };
    const Case cases[] = {
        {" \n\t ", ConvertError::empty_input(SourceFormat::Json)},
        {"\u3000", ConvertError::empty_input(SourceFormat::Json)},
        {std::string(513, '['), ConvertError::nesting_too_deep(513, 512)},
        {"\"" + std::string(600, '[') + "\"" + std::string(513, '['), ConvertError::nesting_too_deep(513, 512)},
    };
    for (const Case& c : cases) {
        auto r = parse_json_input(c.input);
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error(), c.error);
    }

    // Text after a complete value is a syntax error, and its message carries both the reason and
    // the position.
    auto trailing = parse_json_input("{} x");
    ASSERT_FALSE(trailing);
    EXPECT_EQ(trailing.error().kind, ConvertError::Kind::JsonSyntax);
    EXPECT_EQ(trailing.error().line, 1u);
    EXPECT_NE(trailing.error().message.find("trailing characters"), std::string::npos) << trailing.error().message;
    EXPECT_NE(trailing.error().message.find(" at line 1 column "), std::string::npos);

    // The missing value sits on the second line, so the reported line follows the newline.
    auto bad = parse_json_input("{\n  \"a\": }");
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error().kind, ConvertError::Kind::JsonSyntax);
    EXPECT_EQ(bad.error().line, 2u);
}

// Surrounding whitespace is dropped, and exactly 512 levels are accepted, giving 1024 bracket
// characters. A repeated key keeps its first position but takes its last value, so b ends as 3
// ahead of a. Keys that look like integers stay in input order.
TEST(JsonInput, AcceptsWhatTheLimitsAllow) {
    EXPECT_EQ(compact(" {} "), "{}");
    EXPECT_EQ(compact("{}\n\t "), "{}");
    EXPECT_EQ(compact(std::string(512, '[') + std::string(512, ']')).size(), 1024u);
    std::string brackets = "[\"" + std::string(600, '[') + "\"]";
    EXPECT_EQ(compact(brackets), brackets);
    EXPECT_EQ(compact(R"({"b":1,"a":2,"b":3})"), R"({"b":3,"a":2})");
    EXPECT_EQ(compact(R"({"2":1,"1":2})"), R"({"2":1,"1":2})");
}

TEST(JsonWriter, PrettyAndCompact) {
    auto doc = parse_json_input(R"({"a":[1,{}],"b":"x"})");
    ASSERT_TRUE(doc);
    std::string pretty;
    write_json(doc->root(), 0, true, 2, pretty);
    EXPECT_EQ(pretty, "{\n  \"a\": [\n    1,\n    {}\n  ],\n  \"b\": \"x\"\n}");
    // Numbers are rewritten through the shared number text: 1.0 gives 1, 1E2 gives 100, -0 gives
    // 0, 1e400 gives 0 and 1e21 gives 1e+21.
    EXPECT_EQ(compact(" [ 1.0 , 1E2, -0, 1e400, 1e21, [], {} ] "), "[1,100,0,0,1e+21,[],{}]");

    std::string s;
    constexpr char kRaw[] = "q\"b\\\b\t\n\f\r\x01\x1f\x7f/\u00e9\u2028";
    write_json_string(std::string_view(kRaw, sizeof kRaw - 1), s);
    EXPECT_EQ(s, "\"q\\\"b\\\\\\b\\t\\n\\f\\r\\u0001\\u001f\x7f/\u00e9\u2028\"");
}

TEST(JsonDepth, ScanAndValueDepth) {
    // The scan counts the deepest open bracket outside strings, so [[]] gives 2. Stray closers do
    // not push the count below zero, and the escaped quote keeps the [ characters in the key
    // inside the string.
    EXPECT_EQ(core::scan_nesting_depth("[[]] ]]] {\"[\\\"[\": [1]}"), 2u);
    EXPECT_EQ(core::scan_nesting_depth("x"), 0u);
    auto doc = parse_json_input(R"([1, {"a": []}, [[2]]])");
    ASSERT_TRUE(doc);
    // The root array counts 1 and [[2]] counts 2, so the inner [2] reaches 3; {"a": []} also
    // reaches 3. A scalar root counts 0.
    EXPECT_EQ(value_depth(doc->root()), 3u);
    auto scalar = parse_json_input("7");
    EXPECT_EQ(value_depth(scalar->root()), 0u);
}

}  // namespace
}  // namespace tl::convert
