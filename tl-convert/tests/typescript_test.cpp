// JSON to TypeScript declarations: exact outputs.
#include <gtest/gtest.h>

#include "generator_test_util.hpp"

namespace tl::convert {
namespace {

using testing::Case;
using testing::run;

// Runs json_to_typescript through the shared run helper over a table of JSON inputs and option
// maps, and compares the whole output text of each case. Nested objects become named interfaces,
// each emitted before the interface that uses it. Arrays become item types or parenthesised union
// arrays, and members missing from some elements become optional. Member names that are not
// identifiers are quoted and escaped, and root names go through the type-name rules. Input errors
// are passed through as the converter's own text.
TEST(TypeScript, Outputs) {
    // Union members come out in a fixed order, string, number, boolean, then arrays and objects,
    // with null last, whatever the element order; keys that map to one type name, such as user and
    // User, get a numeric suffix.
    const Case cases[] = {
        {R"({"id": 1, "name": "a"})", {}, "export interface RootObject {\n  id: number;\n  name: string;\n}"},
        {R"([{"a": 1, "note": "x"}, {"a": 2}])",
         {},
         "export interface RootObjectItem {\n  a: number;\n  note?: string;\n}\n\n"
         "export type RootObject = RootObjectItem[];"},
        {R"([{"a": 1, "note": "x"}, {"a": 2}])",
         {{"optionalFields", false}, {"exportInterface", false}},
         "interface RootObjectItem {\n  a: number;\n  note: string;\n}\n\ntype RootObject = RootObjectItem[];"},
        {R"("s")", {}, "export type RootObject = string;"},
        {"[]", {}, "export type RootObject = unknown[];"},
        {"{}", {}, "export type RootObject = Record<string, unknown>;"},
        {"[1, null]", {}, "export type RootObject = (number | null)[];"},
        {R"([1, "a", true, null, [], {}])",
         {},
         "export type RootObject = (string | number | boolean | unknown[] | Record<string, unknown> | null)[];"},
        {R"({"n": [1, "a"], "m": [{"v": 1}, {"v": null}]})",
         {},
         "export interface RootObjectMItem {\n  v: number | null;\n}\n\n"
         "export interface RootObject {\n  n: (string | number)[];\n  m: RootObjectMItem[];\n}"},
        {R"({"address": {"city": "x", "geo": {"lat": 1}}, "items": [{"id": 1}]})",
         {},
         "export interface RootObjectAddressGeo {\n  lat: number;\n}\n\n"
         "export interface RootObjectAddress {\n  city: string;\n  geo: RootObjectAddressGeo;\n}\n\n"
         "export interface RootObjectItemsItem {\n  id: number;\n}\n\n"
         "export interface RootObject {\n  address: RootObjectAddress;\n  items: RootObjectItemsItem[];\n}"},
        {R"({"user": {"a": 1}, "User": {"b": 2}})",
         {},
         "export interface RootObjectUser {\n  a: number;\n}\n\nexport interface RootObjectUser2 {\n  b: number;\n}\n\n"
         "export interface RootObject {\n  user: RootObjectUser;\n  User: RootObjectUser2;\n}"},
        {R"({"a-b": 1, "a b": 2, "1x": 3, "$id": 4, "_x": 5, "": 6, "q\"\n": 7, "价格": 8, "class": 9})",
         {},
         "export interface RootObject {\n  \"a-b\": number;\n  \"a b\": number;\n  \"1x\": number;\n  $id: number;\n"
         "  _x: number;\n  \"\": number;\n  \"q\\\"\\n\": number;\n  \"价格\": number;\n  class: number;\n}"},
        {R"([{"a": 1}, 2])",
         {},
         "export interface RootObjectItem {\n  a?: number;\n}\n\nexport type RootObject = (number | RootObjectItem)[];"},
        {"1", {{"rootName", std::string("my root")}}, "export type MyRoot = number;"},
        {"1", {{"rootName", std::string("价格 --")}}, "export type Value = number;"},
        {R"({"a": 1})", {{"rootName", std::string("2fa")}}, "export interface Value2fa {\n  a: number;\n}"},
    };
    // An empty option map uses the defaults, under which declarations are exported and fields
    // missing from some array elements are marked optional; $id, _x and class stay bare while a-b,
    // 1x and the empty key are quoted.
    for (const Case& c : cases) EXPECT_EQ(run(json_to_typescript, c.json, c.options), c.expected) << c.json;
}

TEST(TypeScript, InputErrorsPassThrough) {
    // Blank input gives the empty-input text, and 513 levels, one past the 512 limit, give the
    // nesting error with both numbers.
    EXPECT_EQ(run(json_to_typescript, "  "), "error: JSON 输入为空");
    EXPECT_EQ(run(json_to_typescript, std::string(513, '[')), "error: 嵌套过深：513 层，上限 512 层");
}

}  // namespace
}  // namespace tl::convert
