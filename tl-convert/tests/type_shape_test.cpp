// Shape inference, merging and the naming helpers of the code generators.
#include <gtest/gtest.h>

#include <string>

#include "tl/convert/json_input.hpp"
#include "tl/convert/type_names.hpp"
#include "tl/convert/type_shape.hpp"

namespace tl::convert {
namespace {

// Checks that shape inference on parsed JSON records each kind seen and how many values fed it,
// keeps object fields in first-seen order, and folds all elements of an array into one item shape.
// The results are compared as compact text renderings. The helpers parse and describe feed
// shape_of, which most of the shape cases go through. merge_shapes is checked against inferring
// the same two values as one array. The naming helpers are checked for type-name cleanup,
// first-letter capitals, numeric suffixes for names already taken in a shared NameSet, and
// deduplication that keeps order.
core::JsonDocument parse(const std::string& text) {
    auto doc = parse_json_input(text);
    // EXPECT_TRUE only records the failure and prints the text, so the next line still unwraps the
    // result of a bad fixture.
    EXPECT_TRUE(doc.has_value()) << text;
    return std::move(doc).value();
}

// A compact rendering: kinds#samples, then {field:shape,...} and [item].
std::string describe(const TypeShape& s) {
    std::string out;
    // Kinds are joined with '|' in the order the shape stores them, e.g. number|string|null for
    // [1, "a", null].
    for (std::size_t i = 0; i < s.kinds.size(); ++i) {
        if (i > 0) out += '|';
        out += shape_kind_name(s.kinds[i]);
    }
    // samples counts the values that fed this shape: in [[1], [2, 3]] the inner item shape has 3
    // samples, one per number across both arrays.
    out += '#' + std::to_string(s.samples);
    // An object that never had fields prints no braces, so {} renders as plain object#1.
    if (!s.fields.empty()) {
        out += '{';
        for (std::size_t i = 0; i < s.fields.size(); ++i) {
            if (i > 0) out += ',';
            out += s.fields[i].name + ':' + describe(s.fields[i].shape);
        }
        out += '}';
    }
    // An array shape that never saw an element has no item, as the [] cases below show with
    // array#1 and no brackets.
    if (s.item) out += '[' + describe(*s.item) + ']';
    return out;
}

// The parsed document is a temporary that lives until the end of this full expression, which
// covers the describe call.
std::string shape_of(const std::string& json) { return describe(infer_shape(parse(json).root())); }

TEST(TypeShape, InfersKindsFieldsAndItems) {
    struct Case {
        const char* json;
        const char* shape;
    };
    // In [{"a": 1}, {"a": "x", "b": null}] field a merges number and string over 2 samples while
    // b, seen once, keeps 1; names are case-sensitive, so a and A stay separate fields.
    const Case cases[] = {
        {"null", "null#1"},
        {"\"x\"", "string#1"},
        {"{}", "object#1"},
        {"[]", "array#1"},
        {"[1, \"a\", null]", "array#1[number|string|null#3]"},
        {"[[1], [2, 3]]", "array#1[array#2[number#3]]"},
        {"[{\"a\": 1}, 2]", "array#1[object|number#2{a:number#1}]"},
        {"[{\"a\": 1}, {\"a\": \"x\", \"b\": null}]", "array#1[object#2{a:number|string#2,b:null#1}]"},
        {"{\"a\": 1, \"A\": true}", "object#1{a:number#1,A:boolean#1}"},
        {"[{\"t\": [1]}, {\"t\": []}, {\"t\": [\"x\", {\"k\": 1}]}]",
         "array#1[object#3{t:array#3[number|string|object#3{k:number#1}]}]"},
        {"[[], [[]]]", "array#1[array#2[array#1]]"},
    };
    for (const Case& c : cases) EXPECT_EQ(shape_of(c.json), c.shape) << c.json;
}

TEST(TypeShape, ManyFieldsKeepFirstSeenOrderAcrossReorderedObjects) {
    // Enough members to go through the name index; the second object lists
    // them backwards and adds one.
    std::string first = "{", second = "{\"z\": 1";
    // The expected order is k0 to k19 from the first object and then z, although the second object
    // lists z first: a later object only adds kinds to fields already known.
    std::string expected = "array#1[object#2{";
    for (int i = 0; i < 20; ++i) {
        // The first object gives every key a number and the second gives each a string, so every
        // shared field ends as number|string with 2 samples.
        first += (i ? ", " : "") + ("\"k" + std::to_string(i) + "\": " + std::to_string(i));
        second += ", \"k" + std::to_string(19 - i) + "\": \"s\"";
        expected += (i ? "," : "") + ("k" + std::to_string(i) + ":number|string#2");
    }
    // z appears only in the second object, so it has one sample and comes after every key of the
    // first object.
    expected += ",z:number#1}]";
    EXPECT_EQ(shape_of("[" + first + "}, " + second + "}]"), expected);
}

// merge_shapes(a, b) must render exactly like the item shape inferred from [a, b], for nested
// objects, arrays, and a scalar meeting an object.
TEST(TypeShape, MergeShapesMatchesFoldingTheValues) {
    const char* pairs[][2] = {
        {"{\"a\": 1, \"b\": {\"c\": [1]}}", "{\"b\": {\"c\": [\"x\"], \"d\": null}, \"e\": []}"},
        {"[1, [2]]", "[{\"x\": 1}]"},
        {"3", "{\"a\": 1}"},
        {"[]", "[[1]]"},
    };
    for (const auto& p : pairs) {
        const auto a = parse(p[0]);
        const auto b = parse(p[1]);
        const TypeShape merged = merge_shapes(infer_shape(a.root()), infer_shape(b.root()));
        // Wrapping both texts in one array makes infer_shape fold them as two elements; that
        // array's item is the reference result.
        const TypeShape folded = infer_shape(parse(std::string("[") + p[0] + "," + p[1] + "]").root());
        ASSERT_TRUE(folded.item);
        EXPECT_EQ(describe(merged), describe(*folded.item)) << p[0] << " + " << p[1];
    }
    // Merging into an empty left side yields the right shape unchanged, sample counts included.
    const auto b = parse("{\"a\": [1]}");
    EXPECT_EQ(describe(merge_shapes(std::nullopt, infer_shape(b.root()))), "object#1{a:array#1[number#1]}");
}

TEST(TypeShape, CopyIsDeep) {
    TypeShape original = infer_shape(parse("{\"a\": [{\"b\": 1}]}").root());
    const TypeShape copy = original;
    // A kind is added two levels down and field_for("c") is called on the nested item of the
    // original; the copy must still render as before, so the nested item cannot be shared between
    // the two.
    original.fields[0].shape.item->fields[0].shape.add_kind(ShapeKind::Null);
    original.fields[0].shape.item->field_for("c");
    EXPECT_EQ(describe(copy), "object#1{a:array#1[object#1{b:number#1}]}");
    EXPECT_NE(describe(original), describe(copy));
}

TEST(TypeShape, DeepNestingDoesNotRecurse) {
    // 512 opening brackets then 512 closing: this depth parses and must yield a chain of 512
    // shapes, each the item of the one above.
    const std::string deep = std::string(512, '[') + std::string(512, ']');
    const TypeShape shape = infer_shape(parse(deep).root());
    const TypeShape* s = &shape;
    // levels starts at 1 for the root shape, and the loop follows item pointers without recursion,
    // so the full chain counts as 512.
    int levels = 1;
    while (s->item) {
        s = s->item.get();
        ++levels;
    }
    EXPECT_EQ(levels, 512);
}

// Separators such as '-', space and '.' start a new capitalised word while '_' and '$' are kept; a
// leading digit gets the Value prefix, non-ASCII letters are dropped (été gives T), and text left
// empty falls back to Value.
TEST(TypeNames, ToTypeName) {
    // clang-format off
    const char* cases[][2] = {
        {"user-name", "UserName"}, {"user name", "UserName"}, {"user_name", "User_name"}, {"userID", "UserID"},
        {"$ref", "$ref"},          {"2fa", "Value2fa"},       {"价格", "Value"},         {"", "Value"},
        {"价格2", "Value2"},       {"-- ..", "Value"},        {"123", "Value123"},       {"a.b.c", "ABC"},
        {"_id", "_id"},            {"été", "T"},              {"RootObject", "RootObject"},
    };
    // clang-format on
    for (const auto& c : cases) EXPECT_EQ(to_type_name(c[0]), c[1]) << c[0];
}

// Only a leading ASCII lowercase letter changes; digits, underscores, empty text and a leading é
// come back as they are.
TEST(TypeNames, CapitalizeFirst) {
    const char* cases[][2] = {{"abc", "Abc"}, {"Abc", "Abc"}, {"1a", "1a"}, {"", ""}, {"éa", "éa"}, {"_a", "_a"}};
    for (const auto& c : cases) EXPECT_EQ(capitalize_first(c[0]), c[1]) << c[0];
}

// Each claim records its result in names, so later claims see it; a taken base gets the smallest
// free suffix from 2 up, skipping suffixed names that were claimed directly, such as Item2 and
// Base4.
TEST(TypeNames, ClaimTypeName) {
    NameSet names;
    EXPECT_EQ(claim_type_name("Base", names), "Base");
    EXPECT_EQ(claim_type_name("Base", names), "Base2");
    EXPECT_EQ(claim_type_name("Base", names), "Base3");
    EXPECT_EQ(claim_type_name("Item2", names), "Item2");
    EXPECT_EQ(claim_type_name("Item", names), "Item");
    EXPECT_EQ(claim_type_name("Item", names), "Item3");  // skips the taken Item2
    EXPECT_EQ(claim_type_name("Base4", names), "Base4");
    // Base, Base2, Base3 and the directly claimed Base4 are taken, so the next free suffix is 5.
    EXPECT_EQ(claim_type_name("Base", names), "Base5");
    EXPECT_TRUE(names.contains("Base5"));
    EXPECT_FALSE(names.contains("Base6"));
}

TEST(TypeNames, PushUnique) {
    std::vector<std::string> list;
    // push_unique keeps the first occurrence of each string in insertion order and drops later
    // duplicates.
    for (const char* t : {"b", "a", "b", "c", "a"}) push_unique(list, t);
    EXPECT_EQ(list, (std::vector<std::string>{"b", "a", "c"}));
}

}  // namespace
}  // namespace tl::convert
