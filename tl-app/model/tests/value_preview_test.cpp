// Previews and summaries of values, written only as far as they are shown,
// and the table rows made from them.
#include <gtest/gtest.h>

#include <string>

#include "tl/app/lib/text_cut.hpp"
#include "tl/app/views/table_rows.hpp"
#include "tl/app/views/value_preview.hpp"
#include "tl/core/parse.hpp"
#include "tl/core/value.hpp"
#include "tl/core/writer.hpp"

namespace tl::app {

using core::JsonDocument;
namespace {

JsonDocument parse(std::string_view text) {
    auto doc = core::parse_json(text);
    EXPECT_TRUE(doc) << text;
    return std::move(doc).value();
}

// Repeats `ch` n times, so a multi-byte `ch` yields n characters of ch.size() bytes each.
std::string chars(std::size_t n, std::string_view ch) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i) out.append(ch);
    return out;
}

TEST(ValuePreview, CutsAfter120Characters) {
    const std::string a200 = chars(200, "a");
    struct Case {
        std::string json;
        std::string preview;
    };
    // The preview keeps 120 characters and adds a cut mark only when more follow. A quote plus 119
    // letters makes 120. Quote, 118 letters and quote make exactly 120 and stay whole. The
    // multi-byte cases keep their 120th character whole. Each "\n" escape counts as two
    // characters: the quote plus 59 escapes is 119, so the 120th character is the lone backslash
    // of the next escape.
    const Case cases[] = {
        {"1", "1"},
        {"-0.50e+3", "-0.50e+3"},  // numbers keep their source text
        {R"({"a" : [1, true, null, "x\ny"]})", R"({"a":[1,true,null,"x\ny"]})"},
        {R"([[], {}, [[]]])", "[[],{},[[]]]"},
        // 200 letters in quotes: the opening quote and 119 letters.
        {"\"" + a200 + "\"", "\"" + chars(119, "a") + "\xE2\x80\xA6"},
        // Exactly 120 characters stay whole.
        {"\"" + chars(118, "a") + "\"", "\"" + chars(118, "a") + "\""},
        // The 120th character is multi-byte: it is kept whole.
        {"\"" + chars(118, "a") + "\xE4\xB8\xAD\xE4\xB8\xAD\"", "\"" + chars(118, "a") + "\xE4\xB8\xAD\xE2\x80\xA6"},
        {"\"" + chars(130, "\xF0\x9F\x98\x80") + "\"", "\"" + chars(119, "\xF0\x9F\x98\x80") + "\xE2\x80\xA6"},
        // Escapes count as the characters they are written with.
        {"\"" + chars(60, "\\n") + "\"", "\"" + chars(59, "\\n") + "\\\xE2\x80\xA6"},
    };
    for (const Case& c : cases) {
        // Only the first 40 bytes are traced, so failures on the long inputs stay readable.
        SCOPED_TRACE(c.json.substr(0, 40));
        EXPECT_EQ(value_preview_text(parse(c.json).root()), c.preview);
    }
}

TEST(ValuePreview, StopsWritingAtTheCut) {
    // A 100,000-level array and a 20 MB string: both previews are their
    // first characters, and neither is written whole on the way.
    JsonDocument deep;
    core::JsonBuilder builder(deep);
    for (int i = 0; i < 100'000; ++i) builder.begin_array();
    for (int i = 0; i < 100'000; ++i) builder.end_array();
    deep.set_root(builder.finish());
    // The preview is 120 opening brackets and then kEllipsis, though the document writes 200,000
    // brackets in full.
    EXPECT_EQ(value_preview_text(deep.root()), chars(120, "[") + std::string(kEllipsis));

    JsonDocument wide;
    core::JsonBuilder b2(wide);
    b2.begin_object();
    b2.key_copy(std::string(20'000'000, 'k'));
    b2.string_copy("v");
    b2.end_object();
    wide.set_root(b2.finish());
    // A limit of 10 gives `{"` plus eight k's, which is 10 characters, and flags the cut. A limit
    // of 0 gives empty text.
    const core::TextPrefix prefix = core::write_compact_prefix(wide.root(), 10);
    EXPECT_EQ(prefix.text, "{\"kkkkkkkk");
    EXPECT_TRUE(prefix.cut);
    EXPECT_EQ(core::write_compact_prefix(wide.root(), 0).text, "");
}

// Containers are summarised by their count inside their own bracket type. Scalars are cut at 80
// characters: quote plus 79 letters and a cut mark, while quote, 78 letters and quote make 80 and
// stay whole.
TEST(TreeSummary, CountsForContainersCutTextForTheRest) {
    struct Case {
        std::string json;
        std::string summary;
    };
    const Case cases[] = {
        {"[1,2,3]", "[3]"},
        {"[]", "[0]"},
        {R"({"a":1,"b":2})", "{2}"},
        {"true", "true"},
        {"\"" + chars(100, "x") + "\"", "\"" + chars(79, "x") + "\xE2\x80\xA6"},
        {"\"" + chars(78, "x") + "\"", "\"" + chars(78, "x") + "\""},
    };
    for (const Case& c : cases) EXPECT_EQ(tree_summary(parse(c.json).root()), c.summary) << c.json;
}

// The limit counts characters, not bytes, and a mark is added only when something remains. For
// count_chars, the 6-byte, three-character text with a second argument of 5 reports 2, which is
// the characters inside its first 5 bytes.
TEST(TextCut, KeepsWholeCharacters) {
    EXPECT_EQ(cut_chars_text("abc", 3), "abc");
    EXPECT_EQ(cut_chars_text("abcd", 3), "abc\xE2\x80\xA6");
    EXPECT_EQ(cut_chars_text("\xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97", 2), "\xE4\xB8\xAD\xE6\x96\x87\xE2\x80\xA6");
    EXPECT_EQ(cut_chars_text("\xE4\xB8\xAD\xE6\x96\x87", 2), "\xE4\xB8\xAD\xE6\x96\x87");  // 6 bytes, 2 characters
    EXPECT_EQ(count_chars("a\xF0\x9F\x98\x80"
                          "b",
                          5),
              2u);
}

// Array elements are keyed "[i]", object members keep their own keys in order, and a scalar root
// is one row keyed "$". Empty containers give no rows, and each row carries its value's JSON type
// name.
TEST(TableRows, TopLevelEntriesWithPreviewAndType) {
    struct Row {
        std::string key, preview;
        std::string_view type;
    };
    struct Case {
        std::string json;
        std::vector<Row> rows;
    };
    const Case cases[] = {
        {R"([1,"a",null])", {{"[0]", "1", "number"}, {"[1]", "\"a\"", "string"}, {"[2]", "null", "null"}}},
        {R"({"k y":{"z":[1]},"b":false})", {{"k y", R"({"z":[1]})", "object"}, {"b", "false", "boolean"}}},
        {R"("text")", {{"$", "\"text\"", "string"}}},
        {"[[]]", {{"[0]", "[]", "array"}}},
        {"[]", {}},
        {"{}", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const JsonDocument doc = parse(c.json);
        // The count is asserted first, so the loop never asks for a row past the end.
        ASSERT_EQ(table_row_count(doc.root()), c.rows.size());
        for (std::size_t i = 0; i < c.rows.size(); ++i) {
            const TableRow row = table_row(doc.root(), i);
            EXPECT_EQ(row.key, c.rows[i].key);
            EXPECT_EQ(row.preview, c.rows[i].preview);
            EXPECT_EQ(row.type_name, c.rows[i].type);
        }
    }
}

TEST(TableRows, AtMost2000RowsAndLongKeysCut) {
    std::string json = "{";
    // 2,500 members build the object, but the row count stops at 2,000, so the last row is member
    // 1,999.
    for (int i = 0; i < 2500; ++i) json += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
    json += "}";
    const JsonDocument doc = parse(json);
    ASSERT_EQ(table_row_count(doc.root()), 2000u);
    EXPECT_EQ(table_row(doc.root(), 1999).key, "k1999");

    // The key is 1,999 letters, one multi-byte character and "tail", which is 2,004 characters. It
    // is cut after its 2,000th character, the multi-byte one, which is kept whole.
    const std::string key = chars(1999, "a") + "\xE4\xB8\xAD" + "tail";
    const JsonDocument long_key = parse("{\"" + key + "\":1}");
    EXPECT_EQ(table_row(long_key.root(), 0).key, chars(1999, "a") + "\xE4\xB8\xAD\xE2\x80\xA6");
}

}  // namespace
}  // namespace tl::app
