// JSON to Go type declarations: exact outputs.
#include <gtest/gtest.h>

#include "generator_test_util.hpp"

namespace tl::convert {
namespace {

using testing::Case;
using testing::run;

// Numbers become float64 and mixed or empty arrays become []any. Each key becomes an exported
// field whose tag keeps the original key. A name collision gets a numeric suffix, as "Id" then
// "Id2". Nested types are named from the parent name plus the field name, with "Item" for array
// elements.
TEST(Go, Outputs) {
    // The "-" key is tagged `json:"-,"` because a bare "-" tag makes encoding/json skip the field.
    // Keys holding a quote, backtick, backslash or comma get no tag at all.
    const Case cases[] = {
        {R"({"id": 1, "user_name": "a", "tags": ["x"]})",
         {},
         "type Root struct {\n  Id float64 `json:\"id\"`\n  User_name string `json:\"user_name\"`\n"
         "  Tags []string `json:\"tags\"`\n}"},
        {R"([{"n": 1, "z": null, "m": [1, "a"], "e": [], "o": {}, "b": true}, {"n": null, "z": null}])",
         {{"jsonTag", false}},
         "type RootItem struct {\n  N float64\n  Z any\n  M []any\n  E []any\n  O map[string]any\n  B bool\n}\n\n"
         "type Root []RootItem"},
        {R"({"member": {"a": 1}, "list": [{"b": {"c": 1}}], "mixed": [{"a": 1}, 1], "o": {}})",
         {{"usePointer", true}},
         "type Root struct {\n  Member *RootMember `json:\"member\"`\n  List []RootListItem `json:\"list\"`\n"
         "  Mixed []any `json:\"mixed\"`\n  O map[string]any `json:\"o\"`\n}\n\n"
         "type RootMember struct {\n  A float64 `json:\"a\"`\n}\n\n"
         "type RootListItem struct {\n  B *RootListItemB `json:\"b\"`\n}\n\n"
         "type RootListItemB struct {\n  C float64 `json:\"c\"`\n}\n\n"
         "type RootMixedItem struct {\n  A float64 `json:\"a\"`\n}"},
        {R"({"id": 1, "Id": 2})", {}, "type Root struct {\n  Id float64 `json:\"id\"`\n  Id2 float64 `json:\"Id\"`\n}"},
        {R"({"a\"b": 1, "c`d": 2, "e\\f": 3, "g,h": 4, "-": 5, "": 6, "i j": 7})",
         {},
         "type Root struct {\n  AB float64\n  CD float64\n  EF float64\n  GH float64\n  Value float64 `json:\"-,\"`\n"
         "  Value2 float64 `json:\"\"`\n  IJ float64 `json:\"i j\"`\n}"},
        {"1", {}, "type Root float64"},
        {"{}", {}, "type Root struct{}"},
        {"[]", {}, "type Root []any"},
        {"null", {}, "type Root any"},
        {R"([[{"a": 1}]])",
         {},
         "type RootItemItem struct {\n  A float64 `json:\"a\"`\n}\n\ntype Root [][]RootItemItem"},
        {R"({"a_b": {"x": 1}, "A_b": {"y": 1}})",
         {},
         "type Root struct {\n  A_b RootA_b `json:\"a_b\"`\n  A_b2 RootA_b2 `json:\"A_b\"`\n}\n\n"
         "type RootA_b struct {\n  X float64 `json:\"x\"`\n}\n\ntype RootA_b2 struct {\n  Y float64 `json:\"y\"`\n}"},
        // Names stay exported Go identifiers whatever the key; the tag keeps the key.
        {R"({"_id": 1, "$ref": "x", "$meta": {"a": 1}, "__v": 2, "_": 3, "2fa": 4, "价格": 5, "a$b": 6})",
         {},
         "type Root struct {\n  Id float64 `json:\"_id\"`\n  Ref string `json:\"$ref\"`\n  Meta RootMeta `json:\"$meta\"`\n"
         "  V float64 `json:\"__v\"`\n  Value float64 `json:\"_\"`\n  Value2fa float64 `json:\"2fa\"`\n"
         "  Value2 float64 `json:\"价格\"`\n  AB float64 `json:\"a$b\"`\n}\n\n"
         "type RootMeta struct {\n  A float64 `json:\"a\"`\n}"},
        {"1", {{"rootName", std::string("$root")}}, "type Root float64"},
        {R"({"a": 1})", {{"rootName", std::string("my root")}}, "type MyRoot struct {\n  A float64 `json:\"a\"`\n}"},
    };
    // run returns either the generated text or "error: " followed by the message, so a refusal
    // shows up as a plain text mismatch.
    for (const Case& c : cases) EXPECT_EQ(run(json_to_go, c.json, c.options), c.expected) << c.json;
}

// Trailing text after the value is a parse error. rfind at position 0 checks only the prefix,
// leaving the rest of the message, such as the column, unchecked.
TEST(Go, InputErrorsPassThrough) { EXPECT_EQ(run(json_to_go, "{} x").rfind("error: JSON 解析失败（第 1 行", 0), 0u); }

}  // namespace
}  // namespace tl::convert
