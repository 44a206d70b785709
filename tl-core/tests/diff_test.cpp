#include <gtest/gtest.h>

#include <fmt/format.h>
#include <malloc.h>

#include <string>
#include <vector>

#include "tl/core/diff.hpp"
#include "tl/core/writer.hpp"

using namespace tl::core;

namespace {

// One line per entry: kind, path, before, after (compact JSON or "-").
std::vector<std::string> diff_lines(std::string_view left, std::string_view right) {
    auto result = diff_json(left, right);
    if (!result) return {"error: " + result.error().display_text()};
    std::vector<std::string> lines;
    for (const DiffEntry& e : *result) {
        std::string line(diff_kind_name(e.kind));
        line += " " + diff_path_text(e) + " ";
        line += e.before ? to_compact_json(*e.before) : "-";
        line += " ";
        line += e.after ? to_compact_json(*e.after) : "-";
        lines.push_back(line);
    }
    return lines;
}

using Lines = std::vector<std::string>;

}  // namespace

TEST(DiffJson, Entries) {
    struct Case {
        const char* left;
        const char* right;
        Lines expected;
    };
    const Case cases[] = {
        {R"({"a":1,"b":[true]})", R"({"a":1,"b":[true]})", {}},
        {R"({"a":1,"b":2})", R"({"b":2,"a":1})", {}},
        {"1", "\"1\"", {"Changed  1 \"1\""}},
        {R"({"a":[1,2]})", R"({"a":[1,3,4]})", {"Changed a.1 2 3", "Added a.2 - 4"}},
        {R"({"x":1,"y":2})", R"({"y":2,"z":3})", {"Removed x 1 -", "Added z - 3"}},
        {R"([{"k":null}])", R"([{"k":false}])", {"Changed 0.k null false"}},
        {R"({"a":1.0})", R"({"a":1})", {}},
        // 2^53 + 1 reads as the float 2^53.
        {"[0,1e0,9007199254740993]", "[-0,1,9007199254740992]", {}},
        // Correct rounding: 10^23 lies halfway and goes to the even float,
        // 10^23 + 1 lies above it and reads as the next float up.
        {"100000000000000000000001",
         "100000000000000000000000",
         {"Changed  100000000000000000000001 100000000000000000000000"}},
        // Too small for a double reads as zero; too large is compared as text.
        {"[1e-400,-1e-400,0.0000000001e-330]", "[0,0,-0]", {}},
        {"[1e400]", "[1e400]", {}},
        {"[1e400]", "[1E400]", {"Changed 0 1e400 1E400"}},
        {R"([1,2,3])", R"([1])", {"Removed 1 2 -", "Removed 2 3 -"}},
        {R"({"a":{"b":{"c":1}},"d":[]})", R"({"a":{"b":{"c":2}},"d":{}})", {"Changed a.b.c 1 2", "Changed d [] {}"}},
        {R"({"a.b":1,"":{"x":1}})", R"({"a.b":2,"":{"x":2}})", {"Changed a.b 1 2", "Changed .x 1 2"}},
    };
    for (const Case& c : cases) EXPECT_EQ(diff_lines(c.left, c.right), c.expected) << c.left << " vs " << c.right;
}

TEST(DiffJson, ParseFailures) {
    EXPECT_EQ(diff_lines("[1,", "{"),
              Lines{"error: UnexpectedEnd（第 1 行第 4 列，偏移 3）：EOF while parsing a value at line 1 column 3"});
    EXPECT_EQ(diff_lines("[]", "{"),
              Lines{"error: UnexpectedEnd（第 1 行第 2 列，偏移 1）：EOF while parsing an object at line 1 column 1"});
}

TEST(DiffJson, EntriesOwnTheirValues) {
    std::vector<DiffEntry> kept;
    {
        std::string left = R"({"s":"before"})", right = R"({"s":"after"})";
        auto result = diff_json(left, right);
        ASSERT_TRUE(result);
        kept = std::move(*result);
    }
    ASSERT_EQ(kept.size(), 1u);
    DiffEntry copy = kept[0];
    kept.clear();
    EXPECT_EQ(copy.before->as_string(), "before");
    EXPECT_EQ(copy.after->as_string(), "after");
}

TEST(JsonValuesEqual, LargeObjectsAndDeepNesting) {
    std::string a = "{", b = "{";
    for (int i = 0; i < 100; ++i) {
        std::string sep = i ? "," : "";
        a += fmt::format("{}\"k{}\":{}", sep, i, i);
        b += fmt::format("{}\"k{}\":{}", sep, 99 - i, 99 - i);
    }
    a += "}";
    b += "}";
    auto x = parse_json(a), y = parse_json(b);
    EXPECT_TRUE(json_values_equal(x->root(), y->root()));
    EXPECT_TRUE(diff_lines(a, b).empty());

    // Values deeper than any text the parse accepts, built directly.
    JsonDocument doc;
    JsonBuilder builder(doc);
    auto deep = [&](const char* leaf) {
        for (int i = 0; i < 100000; ++i) builder.begin_array();
        builder.number(leaf);
        for (int i = 0; i < 100000; ++i) builder.end_array();
        return builder.finish();
    };
    JsonValue one = deep("1");
    JsonBuilder other_builder(doc);
    for (int i = 0; i < 100000; ++i) other_builder.begin_array();
    other_builder.number("2");
    for (int i = 0; i < 100000; ++i) other_builder.end_array();
    JsonValue two = other_builder.finish();
    EXPECT_FALSE(json_values_equal(one, two));
    EXPECT_TRUE(json_values_equal(one, one));
    std::vector<DiffEntry> entries;
    ASSERT_TRUE(diff_values(one, two, "", entries));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(diff_path_text(entries[0]).size(), 2u * 100000 - 1);
}

TEST(DiffValues, ChildrenOfAGivenPathFollowADot) {
    auto left = parse_json(R"({"k":[1],"gone":0})");
    auto right = parse_json(R"({"k":[2],"new":0})");
    std::vector<DiffEntry> entries;
    ASSERT_TRUE(diff_values(left->root(), right->root(), "x", entries));
    std::vector<std::string> paths;
    for (const DiffEntry& e : entries) paths.push_back(diff_path_text(e));
    EXPECT_EQ(paths, (std::vector<std::string>{"x.k.0", "x.gone", "x.new"}));
    // A change of the values themselves sits at the given path.
    entries.clear();
    ASSERT_TRUE(diff_values(left->root().members()[0].value.items()[0], right->root().members()[0].value.items()[0],
                            "x.k.0", entries));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(diff_path_text(entries[0]), "x.k.0");
}

// A long key above many changed elements: every entry's path shares the one
// key in the document instead of holding a copy, and a shown path is cut
// without being spelt out whole.
TEST(DiffJson, LongKeyOverManyChanges) {
    const std::string key(1 << 20, 'k');
    std::string left = "{\"" + key + "\":[", right = left;
    for (int i = 0; i < 1000; ++i) {
        left += (i ? "," : "") + std::to_string(i);
        right += (i ? "," : "") + std::to_string(i + 1);
    }
    left += "]}";
    right += "]}";
    const std::size_t before = mallinfo2().uordblks;
    auto result = diff_json(left, right);
    ASSERT_TRUE(result);
    // The two documents and the entries; a path each would be a gigabyte.
    EXPECT_LT(mallinfo2().uordblks - before, std::size_t{64} << 20);
    ASSERT_EQ(result->size(), 1000u);
    const DiffEntry& last = result->back();
    EXPECT_EQ(last.kind, DiffKind::Changed);
    EXPECT_EQ(diff_path_text(last), key + ".999");
    EXPECT_EQ(last.before->number_text(), "999");
    TextPrefix shown = diff_path_prefix(last, 120);
    EXPECT_EQ(shown.text, key.substr(0, 120));
    EXPECT_TRUE(shown.cut);
    TextPrefix whole = diff_path_prefix((*result)[0], key.size() + 2);
    EXPECT_EQ(whole.text, key + ".0");
    EXPECT_FALSE(whole.cut);
}

// A diff lists at most a million differences: past that, a document of
// 64 MiB against an empty one would hold the caller for half a minute and
// take gigabytes.
TEST(DiffJson, FailsPastTheDifferenceLimit) {
    auto numbers = [](std::size_t count, char digit) {
        std::string text = "[";
        for (std::size_t i = 0; i < count; ++i) {
            if (i) text += ',';
            text += digit;
        }
        return text + "]";
    };
    auto changed = diff_json(numbers(kDiffMaxEntries, '0'), numbers(kDiffMaxEntries, '1'));
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->size(), kDiffMaxEntries);
    EXPECT_EQ(diff_path_text(changed->back()), std::to_string(kDiffMaxEntries - 1));

    auto added = diff_json("[]", numbers(kDiffMaxEntries + 1, '0'));
    ASSERT_FALSE(added);
    EXPECT_EQ(added.error().kind, CoreErrorKind::DiffLimit);
    EXPECT_EQ(added.error().display_text(), "difference limit exceeded");
    // A parse failure still comes first.
    EXPECT_EQ(diff_json("[", "[]").error().kind, CoreErrorKind::Parse);
}

// Deep branches with one difference at the bottom of each build a path node
// per level, far more than entries: both are bounded.
TEST(DiffValues, StopsAtEitherLimit) {
    auto chains = [](char leaf) {
        std::string chain = std::string(4, '[') + leaf + std::string(4, ']');
        return "[" + chain + "," + chain + "," + chain + "]";
    };
    auto left = parse_json(chains('0'));
    auto right = parse_json(chains('1'));
    ASSERT_TRUE(left && right);
    // Each difference sits five steps down; the branches share no node.
    const struct {
        DiffLimits limits;
        bool ok;
    } cases[] = {
        {{3, 15}, true},
        {{2, 15}, false},
        {{3, 14}, false},
        {{3, 10}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.limits.max_entries) + " " + std::to_string(c.limits.max_path_nodes));
        std::vector<DiffEntry> entries;
        auto walked = diff_values(left->root(), right->root(), "", entries, {}, c.limits);
        EXPECT_EQ(walked.has_value(), c.ok);
        if (c.ok) {
            ASSERT_EQ(entries.size(), 3u);
            EXPECT_EQ(diff_path_text(entries[2]), "2.0.0.0.0");
        } else {
            EXPECT_EQ(walked.error().kind, CoreErrorKind::DiffLimit);
        }
    }
}
