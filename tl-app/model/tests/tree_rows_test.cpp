// The tree view's rows: paths, summaries, the expanded set, the 5,000-row
// cap, when rows are rebuilt, and documents far deeper than any stack.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tl/app/state/tab.hpp"
#include "tl/app/views/tree_rows.hpp"
#include "tl/core/parse.hpp"

namespace tl::app {

using core::JsonDocument;

namespace {

std::shared_ptr<const JsonDocument> parse(std::string_view text) {
    auto doc = core::parse_json(text);
    EXPECT_TRUE(doc) << text;
    return std::make_shared<const JsonDocument>(std::move(doc).value());
}

// A tab showing a document, as a validation result leaves it.
Tab tab_with(std::shared_ptr<const JsonDocument> doc) {
    Tab tab;
    tab.document = std::move(doc);
    tab.tree.dirty = true;
    return tab;
}

// 100,000 arrays, each the only element of the one around it.
std::shared_ptr<const JsonDocument> deep_arrays(int depth) {
    auto doc = std::make_shared<JsonDocument>();
    core::JsonBuilder builder(*doc);
    for (int i = 0; i < depth; ++i) builder.begin_array();
    for (int i = 0; i < depth; ++i) builder.end_array();
    doc->set_root(builder.finish());
    return doc;
}

struct Shown {
    std::string label, path, summary;
    std::size_t depth;
    bool expandable, expanded;
    bool operator==(const Shown&) const = default;
};

std::vector<Shown> shown(const Tab& tab) {
    std::vector<Shown> out;
    for (std::size_t i = 0; i < tab.tree.rows.size(); ++i) {
        const TreeRow& r = tab.tree.rows[i];
        out.push_back({r.label, tree_row_path(tab.tree.rows, i), r.summary, r.depth, r.expandable, r.expanded});
    }
    return out;
}

TEST(TreePaths, DotFormOnlyForIdentifierKeys) {
    struct Case {
        std::string key, path;
    };
    const Case cases[] = {
        {"a", "$.a"},
        {"_a1", "$._a1"},
        {"b_2", "$.b_2"},
        {"c d", R"($["c d"])"},
        {"1a", R"($["1a"])"},
        {"a-b", R"($["a-b"])"},
        {"\xC3\xA9t\xC3\xA9", "$[\"\xC3\xA9t\xC3\xA9\"]"},
        {"", R"($[""])"},  // the empty key takes the bracket form
        {"q\"\\\n", R"($["q\"\\\n"])"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(child_path("$", c.key), c.path) << c.key;
        // The expanded set reads paths back by their steps.
        PathSet set;
        set.insert(set.add(PathSet::kRoot, member_step(c.key)));
        EXPECT_TRUE(set.contains(c.path)) << c.path;
        EXPECT_FALSE(set.contains(c.path + "[0]"));
    }
    EXPECT_EQ(child_path("$.a", "b"), "$.a.b");
    EXPECT_EQ(element_step(12), "[12]");
}

TEST(TreeRows, MembersThenExpandedChildrenInPreOrder) {
    Tab tab = tab_with(parse(R"({"a":{"b":1},"c d":[true]})"));
    EXPECT_TRUE(refresh_tree_rows(tab));
    EXPECT_EQ(shown(tab), (std::vector<Shown>{
                              {"a", "$.a", "{1}", 0, true, false},
                              {"c d", R"($["c d"])", "[1]", 0, true, false},
                          }));
    toggle_tree_row(tab, 0);
    refresh_tree_rows(tab);
    toggle_tree_row(tab, 2);
    refresh_tree_rows(tab);
    EXPECT_EQ(shown(tab), (std::vector<Shown>{
                              {"a", "$.a", "{1}", 0, true, true},
                              {"b", "$.a.b", "1", 1, false, false},
                              {"c d", R"($["c d"])", "[1]", 0, true, true},
                              {"[0]", R"($["c d"][0])", "true", 1, false, false},
                          }));
    EXPECT_TRUE(tab.tree.expanded.contains("$"));
    EXPECT_TRUE(tab.tree.expanded.contains(R"($["c d"])"));

    // Toggling back collapses; a scalar's row and an index past the end do
    // nothing.
    toggle_tree_row(tab, 1);
    toggle_tree_row(tab, 99);
    EXPECT_FALSE(tab.tree.expanded.contains("$.a.b"));
    toggle_tree_row(tab, 0);
    refresh_tree_rows(tab);
    EXPECT_EQ(tab.tree.rows.size(), 3u);
    EXPECT_FALSE(tab.tree.rows[0].expanded);
}

TEST(TreeRows, NothingToShow) {
    for (const char* json : {"42", "{}", "[]", "\"text\""}) {
        Tab tab = tab_with(parse(json));
        refresh_tree_rows(tab);
        EXPECT_TRUE(tab.tree.rows.empty()) << json;
    }
    Tab none;
    refresh_tree_rows(none);
    EXPECT_TRUE(none.tree.rows.empty());
    EXPECT_EQ(none.tree.built_for, 0u);
}

TEST(TreeRows, StopAt5000Rows) {
    std::string json = "[";
    for (int i = 0; i < 10'000; ++i) json += (i ? "," : "") + std::to_string(i);
    json += "]";
    Tab tab = tab_with(parse(json));
    refresh_tree_rows(tab);
    ASSERT_EQ(tab.tree.rows.size(), 5000u);
    EXPECT_EQ(tab.tree.rows.back().label, "[4999]");
    EXPECT_EQ(tab.tree.rows.back().summary, "4999");

    // Expanded containers count their children against the cap too.
    Tab nested = tab_with(parse("[" + json + "," + json + "]"));
    expand_all_tree_rows(nested);
    refresh_tree_rows(nested);
    ASSERT_EQ(nested.tree.rows.size(), 5000u);
    EXPECT_EQ(tree_row_path(nested.tree.rows, 4999), "$[0][4998]");
}

TEST(TreeRows, DeepDocumentExpandsAndCollapsesWithoutRecursion) {
    Tab tab = tab_with(deep_arrays(100'000));
    expand_all_tree_rows(tab);
    EXPECT_EQ(tab.tree.expanded.size(), 100'000u);  // every container, the root included
    refresh_tree_rows(tab);
    ASSERT_EQ(tab.tree.rows.size(), 5000u);
    EXPECT_EQ(tab.tree.rows[4999].depth, 4999u);
    EXPECT_TRUE(tab.tree.rows[4999].expanded);
    std::string deepest = "$";
    for (int i = 0; i < 5000; ++i) deepest += "[0]";
    EXPECT_EQ(tree_row_path(tab.tree.rows, 4999), deepest);
    EXPECT_TRUE(tab.tree.expanded.contains(deepest));

    collapse_all_tree_rows(tab);
    EXPECT_TRUE(tab.tree.expanded.empty());
    refresh_tree_rows(tab);
    ASSERT_EQ(tab.tree.rows.size(), 1u);
    EXPECT_FALSE(tab.tree.rows[0].expanded);
    EXPECT_TRUE(tab.tree.expanded.contains("$"));  // the rebuild names the root again
}

TEST(TreeRows, RebuiltOnlyWhenSomethingChanged) {
    Tab tab = tab_with(parse(R"({"a":[1,2]})"));
    EXPECT_TRUE(refresh_tree_rows(tab));
    EXPECT_FALSE(refresh_tree_rows(tab));
    EXPECT_EQ(tab.tree.built_for, tab.generation);

    ++tab.generation;  // an edit
    EXPECT_TRUE(refresh_tree_rows(tab));
    toggle_tree_row(tab, 0);  // a toggle sets dirty
    EXPECT_TRUE(refresh_tree_rows(tab));
    ASSERT_EQ(tab.tree.rows.size(), 3u);

    // A new document for the same generation (a validation result): the
    // open path stays open while it exists.
    tab.document = parse(R"({"a":[7],"b":1})");
    EXPECT_TRUE(refresh_tree_rows(tab));
    ASSERT_EQ(tab.tree.rows.size(), 3u);
    EXPECT_EQ(tab.tree.rows[1].summary, "7");

    // A text set as a whole forgets the expanded paths.
    set_tab_text(tab, R"({"a":[7]})", Instant{});
    EXPECT_TRUE(tab.tree.expanded.empty());
    EXPECT_TRUE(tab.tree.rows.empty());
    EXPECT_FALSE(tab.tree.built_for);
}

TEST(TreeRows, LongKeysKeepTheirWholePath) {
    // A chain of 50 objects keyed by 100,000-character keys: each row keeps
    // only its own step, yet its path is whole.
    const std::string key(100'000, 'k');
    std::string json;
    for (int i = 0; i < 50; ++i) json += "{\"" + key + "\":";
    json += "1";
    for (int i = 0; i < 50; ++i) json += "}";
    Tab tab = tab_with(parse(json));
    expand_all_tree_rows(tab);
    refresh_tree_rows(tab);
    ASSERT_EQ(tab.tree.rows.size(), 50u);
    EXPECT_EQ(tab.tree.rows[49].label, key);
    EXPECT_EQ(tree_row_path(tab.tree.rows, 49).size(), 1 + 50 * (key.size() + 1));
}

}  // namespace
}  // namespace tl::app
