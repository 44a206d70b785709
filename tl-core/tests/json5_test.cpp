#include <gtest/gtest.h>

#include <string>

#include "tl/core/json5.hpp"

using namespace tl::core;

namespace {

std::string converted(std::string_view text, IndentStyle indent = IndentStyle::TwoSpaces) {
    auto result = json5_to_json(text, indent);
    return result ? *result : "error: " + result.error().display_text();
}

std::string compact(std::string_view text) {
    std::string pretty = converted(text);
    std::string out;
    bool in_string = false;
    for (std::size_t i = 0; i < pretty.size(); ++i) {
        char c = pretty[i];
        if (in_string) {
            out.push_back(c);
            if (c == '\\') out.push_back(pretty[++i]);
            else if (c == '"') in_string = false;
        } else if (c == '"') {
            in_string = true;
            out.push_back(c);
        } else if (c != ' ' && c != '\n') {
            out.push_back(c);
        }
    }
    return out;
}

}  // namespace

TEST(Json5ToJson, Documents) {
    EXPECT_EQ(converted("{b: 1, a: 2, '1': 3, // last\n}"), "{\n  \"1\": 3,\n  \"b\": 1,\n  \"a\": 2\n}");
    EXPECT_EQ(converted("{b: 1, a: 2, '1': 3, // last\n}", IndentStyle::Tab),
              "{\n\t\"1\": 3,\n\t\"b\": 1,\n\t\"a\": 2\n}");
    EXPECT_EQ(converted("[1, 2,]"), "[\n  1,\n  2\n]");
    EXPECT_EQ(converted("/* lead */ 'x' // tail"), "\"x\"");

    struct Case {
        const char* text;
        const char* expected;  // compact form of the output
    };
    const Case cases[] = {
        {"[0x1F, +1, .5, 5., -Infinity, NaN, +Infinity, 1e3, -0x10, 5.e-2, -.5E+1, 0, -0, 0.0]",
         "[31,1,0.5,5.0,null,null,null,1e3,-16,5.0e-2,-0.5E+1,0,-0,0.0]"},
        {"[0xFFFFFFFFFFFFFFFFFFFF, 0X00ff]", "[1208925819614629174706175,255]"},
        {R"(['a"b', "it's", 'line\
cont', '\x41\u00e9\v\0', '\q', "\uD83D\uDE00"])",
         R"(["a\"b","it's","linecont","Aé\u000b\u0000","q","😀"])"},
        {"{$id: 1, _x: 2, ünï: 3, a\\u0062: 4, \"q\": 5}", R"({"$id":1,"_x":2,"ünï":3,"ab":4,"q":5})"},
        {"{a: 1, a: 2, b: 3}", R"({"a":2,"b":3})"},
        {"\xc2\xa0\xef\xbb\xbf[\xe2\x80\xa8true\xe3\x80\x80,null]", "[true,null]"},
        {"{\"10\": 1, \"9\": 2, x: 3}", R"({"9":2,"10":1,"x":3})"},
    };
    for (const Case& c : cases) EXPECT_EQ(compact(c.text), c.expected) << c.text;
}

TEST(Json5ToJson, Errors) {
    struct Case {
        std::string text;
        ParseErrorKind kind;
        std::uint64_t offset;
        std::uint32_t line;
        std::uint32_t column;
        std::string message;
    };
    const Case cases[] = {
        {"{a: 1} x", ParseErrorKind::UnexpectedToken, 7, 1, 8, "trailing characters at line 1 column 8"},
        {"{a: 1", ParseErrorKind::UnexpectedEnd, 5, 1, 6, "EOF parsing object at line 1 column 6"},
        {"", ParseErrorKind::UnexpectedEnd, 0, 1, 1, "EOF parsing value at line 1 column 1"},
        // U+2028 ends a line for the JSON5 reader, not for line_column.
        {"[1,\xe2\x80\xa8 2,\n x]", ParseErrorKind::UnexpectedToken, 11, 2, 2, "expected value at line 3 column 2"},
        {"[1,\r\n x]", ParseErrorKind::UnexpectedToken, 6, 2, 2, "expected value at line 2 column 2"},
        {"tru", ParseErrorKind::UnexpectedEnd, 3, 1, 4, "EOF parsing bool at line 1 column 4"},
        {"trux", ParseErrorKind::UnexpectedToken, 3, 1, 4, "expected bool at line 1 column 4"},
        {"nul", ParseErrorKind::UnexpectedEnd, 3, 1, 4, "EOF parsing null at line 1 column 4"},
        {"[1 2]", ParseErrorKind::UnexpectedToken, 3, 1, 4, "expected comma at line 1 column 4"},
        {"{1: 2}", ParseErrorKind::UnexpectedToken, 1, 1, 2, "invalid key at line 1 column 2"},
        {"{a 1}", ParseErrorKind::UnexpectedToken, 3, 1, 4, "expected colon at line 1 column 4"},
        {"'a\nb'", ParseErrorKind::UnexpectedToken, 2, 1, 3, "line terminator in string at line 1 column 3"},
        {"'abc", ParseErrorKind::UnexpectedEnd, 4, 1, 5, "EOF parsing string at line 1 column 5"},
        {"01", ParseErrorKind::UnexpectedToken, 1, 1, 2, "leading zero at line 1 column 2"},
        {"1e", ParseErrorKind::UnexpectedEnd, 2, 1, 3, "EOF parsing number at line 1 column 3"},
        {"-x", ParseErrorKind::UnexpectedToken, 1, 1, 2, "expected number at line 1 column 2"},
        {"/x", ParseErrorKind::UnexpectedToken, 1, 1, 2, "expected comment at line 1 column 2"},
        {"[1 /* open", ParseErrorKind::UnexpectedEnd, 10, 1, 11, "EOF parsing comment at line 1 column 11"},
        {"'\\1'", ParseErrorKind::UnexpectedToken, 1, 1, 2, "invalid escape sequence at line 1 column 2"},
        {"'\\uD800'", ParseErrorKind::UnexpectedToken, 1, 1, 2, "invalid escape sequence at line 1 column 2"},
        {"'\\x4", ParseErrorKind::UnexpectedEnd, 4, 1, 5, "EOF parsing escape sequence at line 1 column 5"},
        {"[\xff]", ParseErrorKind::UnexpectedToken, 1, 1, 2, "invalid bytes at line 1 column 2"},
        {"[", ParseErrorKind::UnexpectedEnd, 1, 1, 2, "EOF parsing array at line 1 column 2"},
        {"[中, x]", ParseErrorKind::UnexpectedToken, 1, 1, 2, "expected value at line 1 column 2"},
        {"0x" + std::string(1100, 'f'), ParseErrorKind::UnexpectedToken, 0, 1, 1,
         "overflow parsing number at line 1 column 1"},
    };
    for (const Case& c : cases) {
        auto result = json5_to_json(c.text, IndentStyle::TwoSpaces);
        ASSERT_FALSE(result) << c.text;
        const CoreError& e = result.error();
        EXPECT_EQ(e.kind, CoreErrorKind::Json5);
        EXPECT_EQ(e.parse.message, c.message) << c.text;
        EXPECT_EQ(e.parse.kind, c.kind) << c.text;
        EXPECT_EQ(e.parse.offset, c.offset) << c.text;
        EXPECT_EQ(e.parse.line, c.line) << c.text;
        EXPECT_EQ(e.parse.column, c.column) << c.text;
    }
    EXPECT_EQ(
        converted("{a: 1} x"),
        "error: JSON5 解析失败：UnexpectedToken（第 1 行第 8 列，偏移 7）：trailing characters at line 1 column 8");
}

TEST(Json5ToJson, DeepNesting) {
    std::string ok = std::string(kMaxJson5Depth, '[') + std::string(kMaxJson5Depth, ']');
    EXPECT_TRUE(json5_to_json(ok, IndentStyle::Tab));
    std::string objects;
    for (int i = 0; i < 100000; ++i) objects += "{a:";
    struct Case {
        std::string text;
        std::uint64_t offset;
    };
    const Case cases[] = {
        {std::string(100000, '['), kMaxJson5Depth},
        {std::string(100000, '[') + std::string(100000, ']'), kMaxJson5Depth},
        {objects, 3 * kMaxJson5Depth},
    };
    for (const Case& c : cases) {
        auto result = json5_to_json(c.text, IndentStyle::Tab);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().parse.offset, c.offset);
        EXPECT_EQ(result.error().parse.message.rfind("recursion limit exceeded at line 1 column ", 0), 0u);
    }
}
