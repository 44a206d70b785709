/*
 * Checks two JsonBuilder behaviours. When an object key repeats, the member stays where the key
 * first appeared, takes the last value and sets the duplicate flag. A chain of 200000 nested
 * arrays can be built and then copied.
 */
#include <gtest/gtest.h>

#include "tl/core/value.hpp"

using namespace tl::core;

TEST(JsonBuilder, RepeatedKeyKeepsFirstPositionAndLastValue) {
    JsonDocument doc;
    JsonBuilder b(doc);
    b.begin_object();
    // clang-format off
    b.key("a"); b.number("1");
    b.key("b"); b.begin_array(); b.null(); b.end_array();
    b.key("a"); b.number("2");
    // clang-format on
    b.end_object();
    JsonValue root = b.finish();
    ASSERT_TRUE(root.is_object());
    ASSERT_EQ(root.size(), 2u);
    EXPECT_EQ(root.members()[0].key, "a");
    EXPECT_EQ(root.members()[0].value.number_text(), "2");
    EXPECT_EQ(root.members()[1].key, "b");
    EXPECT_EQ(root.members()[1].value.size(), 1u);
    EXPECT_TRUE(b.saw_duplicate_key());
}

TEST(JsonBuilder, DeepNestingNeedsNoRecursion) {
    JsonDocument doc;
    JsonBuilder b(doc);
    const int depth = 200000;
    for (int i = 0; i < depth; ++i) b.begin_array();
    for (int i = 0; i < depth; ++i) b.end_array();
    doc.set_root(b.finish());
    JsonDocument copy = copy_value(doc.root());
    int seen = 0;
    // Only arrays with exactly one child are counted. In the 200000-array chain the innermost
    // array is empty, so the loop stops there and counts depth - 1, which is 199999.
    for (JsonValue v = copy.root(); v.is_array() && v.size() == 1; v = v.items()[0]) ++seen;
    EXPECT_EQ(seen, depth - 1);
}
