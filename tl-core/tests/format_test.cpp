/*
 * Exercises the JSON text entries: format_json pretty-prints with optional key sorting in a chosen
 * indent, minify_json writes the compact form, and both return either the text or a CoreError
 * whose display text the two helpers fold into one comparable string. The cases pin down exact
 * layouts, the key order used for sorting, error kinds and texts, and that the writer's size
 * functions match what it appends. They also check that compact previews cut at character
 * boundaries, and that depth and the output limit are handled without recursion or oversized
 * output. A seeded random round trip ties formatting during the read to pretty_print over a parsed
 * document.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "tl/core/format.hpp"
#include "tl/core/json5.hpp"
#include "tl/core/writer.hpp"

using namespace tl::core;

namespace {

// Folds success and failure into one string, so a failing case prints the error text instead of
// dereferencing an empty result; minified below works the same way.
std::string formatted(std::string_view text, bool sort, IndentStyle indent = IndentStyle::TwoSpaces) {
    auto result = format_json(text, sort, indent);
    return result ? *result : "error: " + result.error().display_text();
}

std::string minified(std::string_view text, bool sort = false) {
    auto result = minify_json(text, sort);
    return result ? *result : "error: " + result.error().display_text();
}

// Indenting deep nesting multiplies a small text: an array of `count` chains
// of 500 nested arrays.
std::string deep_chains(std::size_t count) {
    // Each chain is 1,001 bytes, so the whole text is 1,002 * count + 1 bytes, 1,003 for one
    // chain. Pretty-printing puts every bracket on its own line indented by its depth, which makes
    // the output far longer than the text.
    const std::string chain = std::string(500, '[') + "0" + std::string(500, ']');
    std::string text = "[" + chain;
    for (std::size_t i = 1; i < count; ++i) text += "," + chain;
    return text + "]";
}

}  // namespace

// Empty containers stay on one line as "[]" or "{}", numbers keep their source spelling (1.50,
// 1e2, -0 and a 24-digit integer are not normalized), and a scalar root is written without the
// blanks around it.
TEST(FormatJson, Layouts) {
    struct Case {
        const char* text;
        bool sort;
        IndentStyle indent;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"b":1,"a":[]})", false, IndentStyle::TwoSpaces, "{\n  \"b\": 1,\n  \"a\": []\n}"},
        {R"({"b":1,"a":[]})", true, IndentStyle::TwoSpaces, "{\n  \"a\": [],\n  \"b\": 1\n}"},
        {R"({"b":1,"a":[]})", false, IndentStyle::Tab, "{\n\t\"b\": 1,\n\t\"a\": []\n}"},
        {R"([1,[2,{}],{"x":null}])", false, IndentStyle::FourSpaces,
         "[\n    1,\n    [\n        2,\n        {}\n    ],\n    {\n        \"x\": null\n    }\n]"},
        {"[ ]", false, IndentStyle::TwoSpaces, "[]"},
        {"1.50", false, IndentStyle::TwoSpaces, "1.50"},
        {" \"s\" ", false, IndentStyle::TwoSpaces, "\"s\""},
        {R"({"10":0,"9":0,"b":0,"B":0})", true, IndentStyle::Tab,
         "{\n\t\"9\": 0,\n\t\"10\": 0,\n\t\"B\": 0,\n\t\"b\": 0\n}"},
        {R"(["\u001f","\u007f","\u00e9\/","\"\\\b\f\n\r\t\u0000"])", false, IndentStyle::TwoSpaces,
         "[\n  \"\\u001f\",\n  \"\x7f\",\n  \"\xc3\xa9/\",\n  \"\\\"\\\\\\b\\f\\n\\r\\t\\u0000\"\n]"},
        {"[1.0,1e2,-0,123456789012345678901234]", false, IndentStyle::TwoSpaces,
         "[\n  1.0,\n  1e2,\n  -0,\n  123456789012345678901234\n]"},
    };
    // Streaming the input text after a failure names the case that broke.
    for (const Case& c : cases) EXPECT_EQ(formatted(c.text, c.sort, c.indent), c.expected) << c.text;
}

TEST(FormatJson, SortOrderUsesUtf16Units) {
    // U+1F600 (a surrogate pair in UTF-16) sorts before U+FF01.
    EXPECT_TRUE(is_sorted_key_less("\xf0\x9f\x98\x80", "\xef\xbc\x81"));
    // The reverse comparison is false, so the order is strict for this pair rather than treating
    // both keys as equal.
    EXPECT_FALSE(is_sorted_key_less("\xef\xbc\x81", "\xf0\x9f\x98\x80"));
    // A key sorts after any proper prefix of itself.
    EXPECT_TRUE(is_sorted_key_less("a", "ab"));
    EXPECT_TRUE(is_sorted_key_less("4294967294", "4294967295"));
    // Digit-only keys compare by numeric value here, not byte by byte, since as bytes "1" is
    // smaller than "9".
    EXPECT_TRUE(is_sorted_key_less("9", "10"));
    EXPECT_TRUE(is_sorted_key_less("\xe4\xb8\xad", "\xf0\x9f\x98\x80"));  // 中 below the surrogates
    // Sorting in minify_json uses the same comparison, so the surrogate-pair key is written first.
    EXPECT_EQ(minified("{\"\xef\xbc\x81\":1,\"\xf0\x9f\x98\x80\":2}", true),
              "{\"\xf0\x9f\x98\x80\":2,\"\xef\xbc\x81\":1}");
}

TEST(MinifyJson, CompactLayout) {
    EXPECT_EQ(minified("{ \"a\" : [ 1 , 2 ] }"), "{\"a\":[1,2]}");
    EXPECT_EQ(minified("{\"b\":{\"d\":1,\"c\":2},\"a\":0}", true), "{\"a\":0,\"b\":{\"c\":2,\"d\":1}}");
    // Even without sorting, the digit-only key "2" is written before "b": the parsed document
    // places such keys first, and minify keeps that order.
    EXPECT_EQ(minified("{\"b\":1,\"2\":2}"), "{\"2\":2,\"b\":1}");
}

// A parse failure surfaces as kind Parse, and the display text is exactly the ParseError's own,
// with line, column and byte offset in front of the parser's message.
TEST(FormatJson, ParseFailureIsTheParseErrorText) {
    auto result = format_json("[1,", false, IndentStyle::TwoSpaces);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().kind, CoreErrorKind::Parse);
    EXPECT_EQ(result.error().display_text(), result.error().parse.display_text());
    EXPECT_EQ(result.error().display_text(),
              "UnexpectedEnd（第 1 行第 4 列，偏移 3）：EOF while parsing a value at line 1 column 3");
    // minify_json rejects the same truncated input.
    EXPECT_FALSE(minify_json("[1,", false));
}

TEST(CoreError, DisplayTexts) {
    // Each factory puts its kind's label before the given text.
    EXPECT_EQ(CoreError::serialize("boom").display_text(), "序列化失败：boom");
    // output_too_large reports the measured size and the limit in one message.
    EXPECT_EQ(CoreError::output_too_large(268435457).display_text(),
              "序列化失败：输出过大：268435457 字节，上限 268435456 字节");
    EXPECT_EQ(CoreError::encoding("bad").display_text(), "输出编码失败：bad");
    ParseError p;
    p.message = "m";
    EXPECT_EQ(CoreError::from_json5(p).display_text(), "JSON5 解析失败：UnexpectedToken（第 1 行第 1 列，偏移 0）：m");
}

TEST(PrettyPrint, InvalidUtf8IsAnEncodingError) {
    JsonDocument doc;
    // Building directly lets a string hold byte sequences that are not UTF-8, which pretty_print
    // then has to report.
    JsonBuilder b(doc);
    b.begin_array();
    b.string_copy("ok");
    // A two-byte sequence cut off by the end of the string.
    b.string_copy("x\xe4\xb8");
    b.string_copy("\xff");
    b.end_array();
    auto result = pretty_print(b.finish(), IndentStyle::TwoSpaces);
    ASSERT_FALSE(result);
    // The bad string gives an Encoding error, not Serialize, and the text reports the sequence
    // length and its byte index in the output written so far.
    EXPECT_EQ(result.error().kind, CoreErrorKind::Encoding);
    // The output so far is "[\n  \"ok\",\n  \"x": the bad sequence starts at 14.
    EXPECT_EQ(result.error().text, "invalid utf-8 sequence of 2 bytes from index 14");
}

// The empty unit selects the compact writer and its size function; each other unit is a pretty
// indent, checked against the pretty size function.
TEST(Writer, SizesMatchOutput) {
    // The document has nested containers, an empty array, a control character and an escaped
    // quote, so escapes and empty layouts are counted too.
    auto doc = parse_json(R"({"a":[1,"\u0001x\"",{"b":[]}],"c":{"d":true,"e":null}})");
    ASSERT_TRUE(doc);
    for (std::string_view unit : {"", "  ", "\t", "    "}) {
        std::string out;
        if (unit.empty()) append_compact_json(out, doc->root());
        else append_pretty_json(out, doc->root(), unit);
        EXPECT_EQ(out.size(), unit.empty() ? compact_json_size(doc->root()) : pretty_json_size(doc->root(), unit));
    }
}

// A preview is the compact text cut after a number of characters (code
// points, whatever their bytes or escapes), for every cut.
TEST(Writer, CompactPrefixIsTheCompactTextCut) {
    const char* documents[] = {
        R"({"a":[1,"xy",{}],"b":null,"c":{"d":[true,false]}})",
        R"(["\u0001\"\\\n","中文\ud83d\ude00é",-1.5e3,[]])",
        "\"plain\"",
        "12345678901234567890123",
    };
    for (const char* text : documents) {
        auto doc = parse_json(text);
        ASSERT_TRUE(doc) << text;
        const std::string full = to_compact_json(doc->root());
        std::vector<std::size_t> starts;  // byte offset of every character
        for (std::size_t i = 0; i < full.size(); ++i)
            if ((static_cast<unsigned char>(full[i]) & 0xC0) != 0x80) starts.push_back(i);
        // n runs to two past the character count, so the exact fit and a limit larger than the
        // text are both checked.
        for (std::size_t n = 0; n <= starts.size() + 1; ++n) {
            TextPrefix prefix = write_compact_prefix(doc->root(), n);
            // The preview is cut only when fewer characters are allowed than the text has; at n
            // equal to the count it is the whole text and not marked cut.
            const bool cut = n < starts.size();
            EXPECT_EQ(prefix.cut, cut) << text << " n=" << n;
            // Cutting after n characters ends the text at the byte where character n begins; n = 0
            // gives the empty string.
            EXPECT_EQ(prefix.text, cut ? full.substr(0, starts[n]) : full) << text << " n=" << n;
        }
    }
    // A huge value costs only its preview.
    JsonDocument doc;
    JsonBuilder b(doc);
    b.begin_array();
    // An 8 MiB string, 8 << 20 bytes.
    b.string_copy(std::string(std::size_t{8} << 20, 'x'));
    b.end_array();
    TextPrefix prefix = write_compact_prefix(b.finish(), 80);
    // The eighty characters are the opening bracket, the opening quote and 78 of the x's.
    EXPECT_EQ(prefix.text, "[\"" + std::string(78, 'x'));
    EXPECT_TRUE(prefix.cut);
}

TEST(FormatJson, DeepNestingThroughEveryEntry) {
    std::string deep(100000, '[');
    deep += std::string(100000, ']');
    // 100,000 levels exceed the parse depth limit in both entries, reported as NestingTooDeep
    // whether or not keys are sorted.
    EXPECT_EQ(format_json(deep, true, IndentStyle::Tab).error().parse.kind, ParseErrorKind::NestingTooDeep);
    EXPECT_EQ(minify_json(deep, false).error().parse.kind, ParseErrorKind::NestingTooDeep);
    // Documents built elsewhere can be deeper than the parse allows.
    JsonDocument doc;
    JsonBuilder b(doc);
    // Each level opens an object with the single key "k"; the builder takes all 100,000 levels.
    for (int i = 0; i < 100000; ++i) {
        b.begin_object();
        b.key("k");
    }
    b.null();
    for (int i = 0; i < 100000; ++i) b.end_object();
    JsonValue root = b.finish();
    // Both sorting functions must get through the full 100,000 levels.
    sort_keys_in_place(root);
    JsonDocument sorted = sort_keys(root);
    // Each level writes {"k": and a closing brace, six bytes, and the innermost null adds four:
    // 100,000 * 6 + 4.
    EXPECT_EQ(to_compact_json(sorted.root()).size(), 100000 * 6 + 4);
    // The pretty layout of that depth is quadratic in size; a few thousand
    // levels show the writer keeps no recursion of its own.
    JsonValue inner = root;
    // Stepping down 97,000 single-member objects leaves a value 3,000 levels deep.
    for (int i = 0; i < 100000 - 3000; ++i) inner = inner.members()[0].value;
    auto pretty = pretty_print(inner, IndentStyle::Tab);
    ASSERT_TRUE(pretty);
    // The written size matches the size function's prediction for the tab unit.
    EXPECT_EQ(pretty->size(), pretty_json_size(inner, "\t"));
}

// Every entry refuses an output past the limit before allocating it, and
// names its exact length: the length grows by the same step per chain, which
// two small documents give.
TEST(FormatJson, OutputPastTheLimitIsRefusedWithItsLength) {
    struct Case {
        const char* entry;
        IndentStyle indent;
        std::size_t chains;
    };
    // The four-space layout doubles each indent, so half as many chains already pass the limit.
    const Case cases[] = {
        {"format", IndentStyle::TwoSpaces, 600},
        {"format --sort", IndentStyle::TwoSpaces, 600},
        {"format", IndentStyle::FourSpaces, 300},
        {"json5", IndentStyle::TwoSpaces, 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        const std::string_view entry = c.entry;
        // Both entries return the same result type, so one lambda serves the JSON5 case and the
        // two format cases.
        auto run = [&](std::string_view text) {
            if (entry == "json5") return json5_to_json(text, c.indent);
            return format_json(text, entry == "format --sort", c.indent);
        };
        auto one = run(deep_chains(1));
        auto two = run(deep_chains(2));
        ASSERT_TRUE(one && two);
        // Every extra chain adds the same text, so the length for n chains is the one-chain length
        // plus n - 1 times the difference between two chains and one.
        const std::uint64_t expected = one->size() + (c.chains - 1) * (two->size() - one->size());
        // Makes sure each case really crosses the limit, so the refusal below is what gets tested.
        ASSERT_GT(expected, kMaxOutputBytes);
        auto result = run(deep_chains(c.chains));
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().kind, CoreErrorKind::Serialize);
        // The message names the exact length the output would have had.
        EXPECT_EQ(result.error().text, "输出过大：" + std::to_string(expected) + " 字节，上限 268435456 字节");
    }
    // pretty_print, which the JSON5 path shares, measures before it writes.
    auto doc = parse_json(deep_chains(600));
    ASSERT_TRUE(doc);
    EXPECT_EQ(pretty_print(doc->root(), IndentStyle::TwoSpaces).error().kind, CoreErrorKind::Serialize);
}

// Written while read, an output far longer than its text is counted and then
// written again at its exact length: the same text as through the document.
TEST(FormatJson, OutputMuchLongerThanTheTextIsWrittenWhole) {
    const std::string text = deep_chains(10);
    auto direct = format_json(text, false, IndentStyle::TwoSpaces);
    auto doc = parse_json(text);
    ASSERT_TRUE(direct && doc);
    // Ten chains give a pretty output more than 100 times the 10,021-byte text.
    EXPECT_GT(direct->size(), 100 * text.size());
    // The output written during the read is byte for byte what pretty_print writes from the parsed
    // document.
    EXPECT_EQ(*direct, *pretty_print(doc->root(), IndentStyle::TwoSpaces));
}

TEST(IndentStyle, FromTheSettingsValue) {
    // 0 selects tabs and 4 selects four spaces; every other size, 2 included, falls back to two
    // spaces.
    const std::pair<std::uint64_t, IndentStyle> cases[] = {
        {0, IndentStyle::Tab},       {4, IndentStyle::FourSpaces}, {2, IndentStyle::TwoSpaces},
        {1, IndentStyle::TwoSpaces}, {8, IndentStyle::TwoSpaces},  {255, IndentStyle::TwoSpaces},
    };
    for (const auto& [size, style] : cases) EXPECT_EQ(indent_from_size(size), style) << size;
}

// minify(format(x)) == minify(x) over generated documents.
TEST(FormatJson, MinifyOfFormatEqualsMinify) {
    // A fixed seed makes the 200 generated documents the same on every run.
    std::mt19937 rng(12345);
    // pick(n) returns a value in [0, n).
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    // clang-format off
    const char* scalars[] = {"0", "-1.5e+3", "true", "false", "null", "\"\"", "\"a\\\"b\\\\c\"", "\"\\u00e9\\ud83d\\ude00\"",
                             "\"tab\\there\"", "12345678901234567890123", "1E400", "\"中文\""};
    const char* keys[] = {"\"a\"", "\"b\"", "\"10\"", "\"2\"", "\"\"", "\"\\u00e9\"", "\"A\"", "\"0\"", "\"01\""};
    // clang-format on
    for (int round = 0; round < 200; ++round) {
        std::string text;
        // Each value drawn spends one unit; once the budget is gone every value is a scalar, which
        // bounds the document size.
        int budget = 1 + pick(60);
        // Generate with an explicit stack of open containers.
        std::vector<char> open;
        std::vector<int> count;
        // The lambda never calls itself: it writes a scalar or opens a container, and the loop
        // below fills and closes containers, so depth never grows the call stack.
        auto value = [&](auto& self) -> void {
            (void)self;
            // Choice 0 is a scalar, 1 an array and 2 or 3 an object, so objects come twice as
            // often as arrays.
            int choice = budget-- > 0 ? pick(4) : 0;
            // More than eight open containers force a scalar, capping the depth.
            if (choice == 0 || open.size() > 8) {
                text += scalars[pick(12)];
            } else if (choice == 1) {
                text += '[';
                open.push_back(']');
                count.push_back(pick(5));
            } else {
                text += '{';
                open.push_back('}');
                count.push_back(pick(5));
            }
        };
        value(value);
        while (!open.empty()) {
            // A container whose element count has run out is closed and popped.
            if (count.back() == 0) {
                text += open.back();
                open.pop_back();
                count.pop_back();
                continue;
            }
            // An element right after an opening bracket needs no comma.
            bool first = text.back() == '[' || text.back() == '{';
            // Commas and colons come with or without a blank, so formatting has to drop the varied
            // whitespace.
            if (!first) text += pick(2) ? ", " : ",";
            if (open.back() == '}') {
                text += keys[pick(round % 2 ? 9 : 2)];  // every other round: no index keys, rarer repeats
                text += pick(2) ? " : " : ":";
            }
            --count.back();
            value(value);
        }
        // Every document is checked under both sort settings and all three indent styles.
        for (bool sort : {false, true}) {
            for (IndentStyle indent : {IndentStyle::TwoSpaces, IndentStyle::FourSpaces, IndentStyle::Tab}) {
                auto pretty = format_json(text, sort, indent);
                ASSERT_TRUE(pretty) << text;
                // Written while read or through the document: the same text.
                auto doc = parse_json(text);
                // Sorting the parsed document in place must give the order format_json uses when
                // sorting.
                if (sort) sort_keys_in_place(doc->root());
                EXPECT_EQ(*pretty, *pretty_print(doc->root(), indent)) << text;
                // The minified text equals the compact form of the parsed document.
                EXPECT_EQ(minified(text, sort), to_compact_json(doc->root())) << text;
                // Formatting and then minifying gives back the minified source, so the pretty
                // layout adds only whitespace.
                EXPECT_EQ(minified(*pretty, sort), minified(text, sort)) << text;
            }
        }
    }
}
