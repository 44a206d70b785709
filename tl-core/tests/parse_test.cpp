/*
 * Checks parse_json, which turns text into a document or into a ParseError. The error carries a
 * byte offset and a 1-based line and UTF-16 column computed as line_column does, while its message
 * keeps the reader's own wording and position. Table tests cover error kinds and positions, the
 * size and nesting limits, and the comment and trailing-comma options. Others cover
 * JavaScript-style key order with duplicate keys, and the helpers is_array_index_key,
 * is_js_key_order_less, line_column and classify_parse_error.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tl/core/parse.hpp"

using namespace tl::core;

namespace {

// One failing input's expected kind, byte offset, 1-based line and column, and message.
struct Expected {
    ParseErrorKind kind;
    std::uint64_t offset;
    std::uint32_t line;
    std::uint32_t column;
    std::string message;  // empty: not checked
};

// On unexpected success the EXPECT records the failure and a default ParseError comes back, so the
// caller's checks fail instead of calling error() on a success.
ParseError parse_error_of(std::string_view text, bool commas = false, bool comments = false) {
    auto result = parse_json(text, commas, comments);
    EXPECT_FALSE(result) << "input parsed: " << text;
    return result ? ParseError{} : result.error();
}

// Lists an object's keys in stored order, which is what KeyOrder compares.
std::vector<std::string> keys_of(const JsonValue& object) {
    std::vector<std::string> keys;
    for (const JsonMember& m : object.members()) keys.emplace_back(m.key);
    return keys;
}

// Opening brackets then as many closing ones, so nested(2) is [[]] and the nesting depth equals
// the argument.
std::string nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

}  // namespace

TEST(ParseJson, ErrorKindsAndPositions) {
    struct Case {
        std::string text;
        Expected expected;
    };
    // The offset can point elsewhere than the message's column. For an unterminated string after [
    // the offset 1 is the opening quote while the message says column 5. For the object ending in
    // "1 , }" the offset 9 is the closing brace, not the comma.
    const Case cases[] = {
        {"", {ParseErrorKind::UnexpectedEnd, 0, 1, 1, "EOF while parsing a value at line 1 column 0"}},
        {"[1] x", {ParseErrorKind::UnexpectedToken, 4, 1, 5, "trailing characters at line 1 column 5"}},
        {"[1,]", {ParseErrorKind::TrailingComma, 3, 1, 4, "trailing comma at line 1 column 4"}},
        {"{\"a\": 'x'}", {ParseErrorKind::SingleQuote, 6, 1, 7, "expected value at line 1 column 7"}},
        {"[1, // c\n2]", {ParseErrorKind::CommentNotAllowed, 4, 1, 5, ""}},
        {"[1, /* c */ 2]", {ParseErrorKind::CommentNotAllowed, 4, 1, 5, ""}},
        {"[1, 2", {ParseErrorKind::UnexpectedEnd, 5, 1, 6, "EOF while parsing a list at line 1 column 5"}},
        {"[\"abc", {ParseErrorKind::UnexpectedEnd, 1, 1, 2, "EOF while parsing a string at line 1 column 5"}},
        {"\"\\q\"", {ParseErrorKind::UnexpectedToken, 0, 1, 1, "invalid escape at line 1 column 3"}},
        {"[1,\n \"x\\uD800\"]", {ParseErrorKind::UnexpectedToken, 5, 2, 2, ""}},
        // The x on the second line: the quote and 中 count one unit each, 𝄞 two.
        {"[\n\"中𝄞\"x]", {ParseErrorKind::UnexpectedToken, 11, 2, 6, ""}},
        // A comma before the closing bracket, found by position.
        {"{\"a\":1 , }", {ParseErrorKind::TrailingComma, 9, 1, 10, "trailing comma at line 1 column 10"}},
        // A reader column that falls inside a character steps back to its start.
        {"[é]", {ParseErrorKind::UnexpectedToken, 1, 1, 2, "expected value at line 1 column 2"}},
        // CR ends a line for line_column, not for the reader.
        {"[1,\r\n2,\rx]", {ParseErrorKind::UnexpectedToken, 8, 3, 1, "expected value at line 2 column 4"}},
    };
    for (const Case& c : cases) {
        ParseError e = parse_error_of(c.text);
        EXPECT_EQ(e.kind, c.expected.kind) << c.text << " -> " << e.display_text();
        EXPECT_EQ(e.offset, c.expected.offset) << c.text;
        EXPECT_EQ(e.line, c.expected.line) << c.text;
        EXPECT_EQ(e.column, c.expected.column) << c.text;
        if (!c.expected.message.empty()) {
            EXPECT_EQ(e.message, c.expected.message) << c.text;
        }
    }
}

TEST(ParseJson, DisplayText) {
    ParseError e = parse_error_of("[1, 2");
    EXPECT_EQ(e.display_text(), "UnexpectedEnd（第 1 行第 6 列，偏移 5）：EOF while parsing a list at line 1 column 5");
}

TEST(ParseJson, SizeLimit) {
    std::string text(kMaxInputBytes, ' ');
    text[0] = '0';
    EXPECT_TRUE(parse_json(text));
    text.push_back(' ');
    ParseError e = parse_error_of(text);
    EXPECT_EQ(e.kind, ParseErrorKind::TooLarge);
    EXPECT_EQ(e.message, "输入体积 67108865 字节超过上限 67108864 字节");
    EXPECT_EQ(std::tie(e.offset, e.line, e.column), std::make_tuple(std::uint64_t{0}, 1u, 1u));
}

TEST(ParseJson, DepthLimit) {
    // 512 levels are allowed. The 513th opening bracket, at offset 512 and column 513, is the
    // first to exceed the limit, with the two options off or on.
    EXPECT_TRUE(parse_json(nested(512)));
    for (bool options : {false, true}) {
        ParseError e = parse_error_of(nested(513), options, options);
        EXPECT_EQ(e.kind, ParseErrorKind::NestingTooDeep);
        EXPECT_EQ(e.message, "嵌套深度 513 超过上限 512");
        EXPECT_EQ(e.offset, 512u);
        EXPECT_EQ(e.column, 513u);
        EXPECT_EQ(e.display_text(), "NestingTooDeep（第 1 行第 513 列，偏移 512）：嵌套深度 513 超过上限 512");
    }
    // The pre-scan goes first, even when the text breaks earlier.
    std::string broken = nested(600);
    // Parsed first, this text would fail on the x at offset 0, so getting NestingTooDeep shows the
    // depth scan runs before parsing.
    broken.insert(broken.begin(), 'x');
    EXPECT_EQ(parse_error_of(broken).kind, ParseErrorKind::NestingTooDeep);
    // Brackets inside strings do not count, escaped quotes do not end them.
    std::string in_string = "[\"\\\"" + std::string(600, '[') + "\"]";
    EXPECT_TRUE(parse_json(in_string));
    // Closing brackets never take the depth below zero.
    EXPECT_EQ(parse_error_of("]]]" + std::string(513, '[')).kind, ParseErrorKind::NestingTooDeep);
}

TEST(ParseJson, HundredThousandBrackets) {
    // Open only, balanced, or objects, each shape ends with NestingTooDeep under either option
    // setting, never with an end-of-input error.
    for (const std::string& text : {std::string(100000, '['), nested(100000), std::string(100000, '{')}) {
        EXPECT_EQ(parse_error_of(text).kind, ParseErrorKind::NestingTooDeep);
        EXPECT_EQ(parse_error_of(text, true, true).kind, ParseErrorKind::NestingTooDeep);
    }
}

TEST(ParseJson, CommentsAndTrailingCommas) {
    struct Case {
        std::string text;
        bool commas, comments;
        std::string first_number;  // of the array, or "" when it must fail
        // A size of 0 marks an input that must fail.
        std::size_t size;
    };
    const Case cases[] = {
        {"[1, // c\n2]", false, true, "1", 2},
        {"[1/**/2]", false, true, "12", 1},
        {"[1/*/ 2 */]", false, true, "1", 1},
        {"[\"//\", 1]", false, true, "", 2},
        {"[1,]", true, false, "1", 1},
        {"[1 ,\n]", true, false, "1", 1},
        // The comma goes, the ideographic space stays and is no JSON space.
        {"[1 , \u3000]", true, false, "", 0},
        {"[1, // c\n]", true, true, "1", 1},
        {"[1,]", false, true, "", 0},
    };
    for (const Case& c : cases) {
        auto result = parse_json(c.text, c.commas, c.comments);
        if (c.size == 0) {
            EXPECT_FALSE(result) << c.text;
            continue;
        }
        ASSERT_TRUE(result) << c.text << ": " << result.error().display_text();
        const JsonValue& root = result->root();
        EXPECT_EQ(root.size(), c.size) << c.text;
        // An empty first_number skips the check, as for the array that starts with a string.
        if (!c.first_number.empty()) {
            EXPECT_EQ(root.items()[0].number_text(), c.first_number) << c.text;
        }
    }
    // Trailing commas are accepted in objects too, before a newline and the brace.
    auto object = parse_json("{\"a\": 1,\n}", true, false);
    ASSERT_TRUE(object);
    EXPECT_EQ(object->root().size(), 1u);
    // A block comment left open ends as UnexpectedEnd rather than as a comment error.
    ParseError open = parse_error_of("[1 /* open", false, true);
    EXPECT_EQ(open.kind, ParseErrorKind::UnexpectedEnd);
    // A comma then a comment then a bracket stays a trailing comma.
    EXPECT_FALSE(parse_json("[1, /* c */]", true, false));
}

TEST(ParseJson, KeyOrder) {
    struct Case {
        std::string text;
        std::vector<std::string> keys;
    };
    // Array-index keys come first in numeric order and the rest keep insertion order. So 01,
    // 4294967295 and -1, being no indices, stay after x. A repeated key appears once.
    const Case cases[] = {
        {R"({"b":0,"2":0,"1":0})", {"1", "2", "b"}},
        {R"({"10":0,"9":0})", {"9", "10"}},
        {R"({"01":0,"1":0})", {"1", "01"}},
        {R"({"x":0,"4294967295":0,"4294967294":0,"-1":0})", {"4294967294", "x", "4294967295", "-1"}},
        {R"({"a":1,"a":2})", {"a"}},
    };
    for (const Case& c : cases) {
        auto result = parse_json(c.text);
        ASSERT_TRUE(result) << c.text;
        EXPECT_EQ(keys_of(result->root()), c.keys) << c.text;
    }
    auto dup = parse_json(R"({"a":1,"a":2})");
    // The repeated key keeps the last value, 2.
    EXPECT_EQ(dup->root().members()[0].value.number_text(), "2");
    // Nested objects are ordered too.
    auto inner = parse_json(R"([{"k":{"b":1,"0":2}}])");
    EXPECT_EQ(keys_of(inner->root().items()[0].members()[0].value), (std::vector<std::string>{"0", "b"}));
}

TEST(ParseJson, IndexKeys) {
    // An index is a non-empty canonical ASCII decimal below 4294967295. So a leading zero, sign,
    // space, fraction, exponent or other script's digit disqualifies it.
    for (const char* key : {"0", "7", "4294967294"}) EXPECT_TRUE(is_array_index_key(key)) << key;
    for (const char* key : {"4294967295", "01", "-1", "1.0", " 1", "1e3", "", "١"})
        EXPECT_FALSE(is_array_index_key(key)) << key;
    EXPECT_TRUE(is_js_key_order_less("2", "10"));
    EXPECT_TRUE(is_js_key_order_less("10", "a"));
    // Neither of two non-index keys is less than the other, which matches the insertion order they
    // keep in KeyOrder.
    EXPECT_FALSE(is_js_key_order_less("a", "b"));
    EXPECT_FALSE(is_js_key_order_less("b", "a"));
}

TEST(ParseJson, OwnedTextAndAdoptedText) {
    std::string text = R"({"s":"a\"b","n":-0})";
    // Both the viewing and the adopting overload must give the decoded string (with its escaped
    // quote) and the number's source text -0.
    auto copy = parse_json(std::string_view(text));
    auto adopted = parse_json(std::move(text));
    ASSERT_TRUE(copy && adopted);
    EXPECT_EQ(copy->root().find("s")->as_string(), "a\"b");
    EXPECT_EQ(adopted->root().find("n")->number_text(), "-0");
}

TEST(LineColumn, CountsLinesAndUtf16Units) {
    struct Case {
        std::string text;
        std::uint64_t offset;
        LineColumn expected;
    };
    // Offsets are bytes, columns UTF-16 units. CR LF is one break and a lone CR is one too, 𝄞
    // takes two units, and an offset inside 中 counts it whole. An offset past the end (99 in "ab")
    // stops at the end, column 3.
    const Case cases[] = {
        {"a\r\nb", 2, {2, 1}},  {"a\r\nb", 1, {1, 2}}, {"a\nb\rc", 5, {3, 2}},
        {"x\n中𝄞x", 9, {2, 4}}, {"中", 1, {1, 2}},  // inside a character: it counts whole
        {"ab", 99, {1, 3}},     {"", 0, {1, 1}},
    };
    for (const Case& c : cases) EXPECT_EQ(line_column(c.text, c.offset), c.expected) << c.text << " @" << c.offset;
}

TEST(ClassifyParseError, ReaderErrorWithoutPosition) {
    ParseError e = classify_parse_error("[1,2]", ReaderError{"custom", 0, 3});
    EXPECT_EQ(e.message, "custom");
    EXPECT_EQ(e.offset, 2u);
    // A reader line past the text's lines starts from its last line.
    ParseError past = classify_parse_error("a\nbc", ReaderError{"expected value", 9, 2});
    EXPECT_EQ(past.offset, 3u);
}
