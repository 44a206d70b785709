// JSON to JSON Schema: exact outputs.
#include <gtest/gtest.h>

#include "generator_test_util.hpp"

namespace tl::convert {
namespace {

using testing::run;

// Every output starts with this draft-07 line unless the draft option selects 2020-12.
constexpr const char* kDraft07 = "\"$schema\": \"http://json-schema.org/draft-07/schema#\"";

struct Case {
    const char* json;
    ConvertOptions options;
    std::string expected;
};

// Output keys come in the order $schema, type, properties, required. By default every key of an
// object is required, even when a later array element lacks it, as with [{"x": 1}, {}]. With
// requireAll false, required lists only keys present in every object element and is omitted when
// none is. In the cases shown, a null element drops it entirely.
TEST(JsonSchema, Outputs) {
    const std::string d07 = std::string("{\n  ") + kDraft07 + ",\n";
    const Case cases[] = {
        // clang-format off
        {R"("s")", {}, d07 + "  \"type\": \"string\"\n}"},
        {R"({"a": 1, "b": null})", {},
         d07 + "  \"type\": \"object\",\n  \"properties\": {\n    \"a\": {\n      \"type\": \"number\"\n    },\n"
               "    \"b\": {\n      \"type\": \"null\"\n    }\n  },\n  \"required\": [\n    \"a\",\n    \"b\"\n  ]\n}"},
        {R"([{"x": 1}, {}])", {},
         d07 + "  \"type\": \"array\",\n  \"items\": {\n    \"type\": \"object\",\n    \"properties\": {\n"
               "      \"x\": {\n        \"type\": \"number\"\n      }\n    },\n    \"required\": [\n      \"x\"\n    ]\n  }\n}"},
        {R"([{"x": 1}, {}])", {{"requireAll", false}},
         d07 + "  \"type\": \"array\",\n  \"items\": {\n    \"type\": \"object\",\n    \"properties\": {\n"
               "      \"x\": {\n        \"type\": \"number\"\n      }\n    }\n  }\n}"},
        {R"([{"a": 1}, null])", {{"requireAll", false}},
         d07 + "  \"type\": \"array\",\n  \"items\": {\n    \"type\": [\n      \"object\",\n      \"null\"\n    ],\n"
               "    \"properties\": {\n      \"a\": {\n        \"type\": \"number\"\n      }\n    }\n  }\n}"},
        {R"([null, {"a": 1}, {"a": 2, "b": true}])", {{"requireAll", false}},
         d07 + "  \"type\": \"array\",\n  \"items\": {\n    \"type\": [\n      \"null\",\n      \"object\"\n    ],\n"
               "    \"properties\": {\n      \"a\": {\n        \"type\": \"number\"\n      },\n"
               "      \"b\": {\n        \"type\": \"boolean\"\n      }\n    }\n  }\n}"},
        {R"([{"a": 1}, {"a": 2, "b": true}])", {{"requireAll", false}},
         d07 + "  \"type\": \"array\",\n  \"items\": {\n    \"type\": \"object\",\n"
               "    \"properties\": {\n      \"a\": {\n        \"type\": \"number\"\n      },\n"
               "      \"b\": {\n        \"type\": \"boolean\"\n      }\n    },\n    \"required\": [\n      \"a\"\n    ]\n  }\n}"},
        {"[]", {}, d07 + "  \"type\": \"array\",\n  \"items\": {}\n}"},
        {"{}", {}, d07 + "  \"type\": \"object\",\n  \"properties\": {}\n}"},
        {"[[], 1]", {}, d07 + "  \"type\": \"array\",\n  \"items\": {\n    \"type\": [\n      \"array\",\n      \"number\"\n"
                           "    ],\n    \"items\": {}\n  }\n}"},
        {"1", {{"draft", std::string("draft-04")}}, d07 + "  \"type\": \"number\"\n}"},
        {"1", {{"draft", std::string("2020-12")}},
         "{\n  \"$schema\": \"https://json-schema.org/draft/2020-12/schema\",\n  \"type\": \"number\"\n}"},
        {R"({"$ref": "x", "é\"": 1})", {},
         d07 + "  \"type\": \"object\",\n  \"properties\": {\n    \"$ref\": {\n      \"type\": \"string\"\n    },\n"
               "    \"é\\\"\": {\n      \"type\": \"number\"\n    }\n  },\n  \"required\": [\n    \"$ref\",\n    \"é\\\"\"\n  ]\n}"},
        // clang-format on
    };
    for (const Case& c : cases) EXPECT_EQ(run(json_to_json_schema, c.json, c.options), c.expected) << c.json;
}

// The JSON reader's empty-input error reaches the caller unchanged.
TEST(JsonSchema, InputErrorsPassThrough) { EXPECT_EQ(run(json_to_json_schema, ""), "error: JSON 输入为空"); }

}  // namespace
}  // namespace tl::convert
