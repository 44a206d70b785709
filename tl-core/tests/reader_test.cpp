/*
 * Checks read_json, which reads JSON text into a document plus a duplicate-key flag, or fails with
 * an error naming the problem and a line and column. The tables pin the exact messages and
 * positions and that values keep their source text. They also check the duplicate-key rule, the
 * optional depth limit and nesting 100000 levels deep. The last test covers the overloads for
 * owned, viewed and literal text.
 */
#include <gtest/gtest.h>

#include <string>

#include "tl/core/reader.hpp"

using namespace tl::core;

namespace {

// Returns ok or the error's display text. The default max_depth of 0 sets no depth limit, as
// DepthLimit shows.
std::string error_of(std::string text, ReaderOptions options = {.max_depth = 0}) {
    auto result = read_json(std::move(text), options);
    if (result) return "ok";
    return result.error().display_text();
}

}  // namespace

TEST(ReadJson, ErrorMessagesAndPositions) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"", "EOF while parsing a value at line 1 column 0"},
        {"   ", "EOF while parsing a value at line 1 column 3"},
        {"[1, 2", "EOF while parsing a list at line 1 column 5"},
        {"[", "EOF while parsing a list at line 1 column 1"},
        {"[1,", "EOF while parsing a value at line 1 column 3"},
        {"{", "EOF while parsing an object at line 1 column 1"},
        {"{\"a\"", "EOF while parsing an object at line 1 column 4"},
        {"{\"a\":", "EOF while parsing a value at line 1 column 5"},
        {"{\"a\":1", "EOF while parsing an object at line 1 column 6"},
        {"[\"abc", "EOF while parsing a string at line 1 column 5"},
        {"\"ab\\", "EOF while parsing a string at line 1 column 4"},
        {"{\"a\" 1}", "expected `:` at line 1 column 6"},
        {"[1 2]", "expected `,` or `]` at line 1 column 4"},
        {"{\"a\":1 \"b\":2}", "expected `,` or `}` at line 1 column 8"},
        {"tru", "EOF while parsing a value at line 1 column 3"},
        {"trux", "expected ident at line 1 column 4"},
        {"nul", "EOF while parsing a value at line 1 column 3"},
        {"x", "expected value at line 1 column 1"},
        {"[,1]", "expected value at line 1 column 2"},
        {"{'a':1}", "key must be a string at line 1 column 2"},
        {"{\"a\":1,2}", "key must be a string at line 1 column 8"},
        {"\"\\q\"", "invalid escape at line 1 column 3"},
        {"01", "invalid number at line 1 column 2"},
        {"-", "invalid number at line 1 column 1"},
        {"-x", "invalid number at line 1 column 2"},
        {"1.", "EOF while parsing a value at line 1 column 2"},
        {"1.x", "invalid number at line 1 column 3"},
        {"1e", "invalid number at line 1 column 2"},
        {"1e+x", "invalid number at line 1 column 4"},
        {"\"a\x01\"", "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 3"},
        {"\"\\uDC00\"", "lone leading surrogate in hex escape at line 1 column 7"},
        {"\"\\uD800x\"", "unexpected end of hex escape at line 1 column 8"},
        {"\"\\uD800\\u0041\"", "lone leading surrogate in hex escape at line 1 column 13"},
        {"\"\\u12\"", "EOF while parsing a string at line 1 column 6"},
        {"\"\\u12G4\"", "invalid escape at line 1 column 6"},
        {"\"\xff\"", "invalid unicode code point at line 1 column 2"},
        {"[1,]", "trailing comma at line 1 column 4"},
        {"{\"a\":1,}", "trailing comma at line 1 column 8"},
        {"[1] x", "trailing characters at line 1 column 5"},
        {"[1,\n2,\n", "EOF while parsing a value at line 3 column 0"},
        {"[\n  1\n  x]", "expected `,` or `]` at line 3 column 3"},
        {"\n\n\"a\nb\"", "control character (\\u0000-\\u001F) found while parsing a string at line 4 column 0"},
    };
    for (const Case& c : cases) EXPECT_EQ(error_of(c.text), c.expected) << "input: " << c.text;
}

TEST(ReadJson, ValuesKeepTextAndOrder) {
    auto result = read_json(std::string(
        R"({"b":1.50,"a":[true,false,null],"n":123456789012345678901234,"e":1e400,"s":"x\u00e9\ud834\udd1e\n\/"})"));
    ASSERT_TRUE(result);
    // Numbers keep their source text, even 1.50, a 24-digit integer and 1e400. Members stay in
    // document order, and escapes decode to UTF-8, the surrogate pair to one four-byte character
    // and the escaped slash to a slash.
    const JsonValue& root = result->document.root();
    ASSERT_EQ(root.size(), 5u);
    EXPECT_EQ(root.members()[0].key, "b");
    EXPECT_EQ(root.members()[0].value.number_text(), "1.50");
    EXPECT_EQ(root.members()[1].value.size(), 3u);
    EXPECT_EQ(root.find("n")->number_text(), "123456789012345678901234");
    EXPECT_EQ(root.find("e")->number_text(), "1e400");
    EXPECT_EQ(root.find("s")->as_string(), "x\xc3\xa9\xf0\x9d\x84\x9e\n/");
    EXPECT_FALSE(result->saw_duplicate_key);
}

TEST(ReadJson, DuplicateKeyIsReported) {
    auto result = read_json(std::string(R"({"a":1,"b":2,"a":3})"));
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->saw_duplicate_key);
    // The second a replaces the value but keeps the first position, so two members remain.
    const JsonValue& root = result->document.root();
    ASSERT_EQ(root.size(), 2u);
    EXPECT_EQ(root.members()[0].key, "a");
    EXPECT_EQ(root.members()[0].value.number_text(), "3");
}

TEST(ReadJson, DepthLimit) {
    // With max_depth 128, 128 levels pass and the 129th opening bracket fails at column 129. A
    // max_depth of 0 lifts the limit.
    std::string ok(128, '['), deep(129, '[');
    ok += std::string(128, ']');
    deep += std::string(129, ']');
    EXPECT_EQ(error_of(ok, {.max_depth = 128}), "ok");
    EXPECT_EQ(error_of(deep, {.max_depth = 128}), "recursion limit exceeded at line 1 column 129");
    EXPECT_EQ(error_of(deep, {.max_depth = 0}), "ok");
}

TEST(ReadJson, HundredThousandBracketsNeedNoRecursion) {
    std::string open(100000, '[');
    EXPECT_EQ(error_of(open), "EOF while parsing a list at line 1 column 100000");
    std::string closed = open + std::string(100000, ']');
    EXPECT_EQ(error_of(closed), "ok");
    std::string objects;
    // Each {"a": is 5 bytes, so 100000 of them end at column 500000 with a value still due.
    for (int i = 0; i < 100000; ++i) objects += "{\"a\":";
    EXPECT_EQ(error_of(objects), "EOF while parsing a value at line 1 column 500000");
}

TEST(ReadJson, BorrowedAndLiteralOverloadsAgree) {
    // A string view and a string literal must give the same document.
    std::string_view view = R"([1,"two"])";
    auto a = read_json(view);
    auto b = read_json(R"([1,"two"])");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->document.root().items()[1].as_string(), "two");
    EXPECT_EQ(b->document.root().items()[0].number_text(), "1");
}
