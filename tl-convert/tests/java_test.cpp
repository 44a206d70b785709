// JSON to a Java data class: exact outputs.
#include <gtest/gtest.h>

#include "generator_test_util.hpp"

namespace tl::convert {
namespace {

using testing::Case;
using testing::run;

// Each case runs json_to_java with the given options. A nested object becomes a static inner class
// named after the root class plus the capitalised key, as address gives RootAddress. With no
// options each class carries Lombok's @Data; with useLombok false, a getter and setter follow the
// fields in field order. Fields from every object in a root array are merged, numbers become
// Double and booleans Boolean. A blank packageName drops the package line.
TEST(Java, Outputs) {
    // The fourth case prefixes className "123" to Value123. There null and {} both give Object, an
    // array of objects gets a class with an Item suffix (v gives Value123DeepInVItem), and every
    // inner class sits directly inside the root class. In the last case, m is a list in one
    // element and a string in another, so it becomes Object.
    const Case cases[] = {
        {R"({"name": "a", "address": {"city": "x"}})",
         {},
         "package com.example.model;\n\nimport lombok.Data;\n\n@Data\npublic class Root {\n  private String name;\n"
         "  private RootAddress address;\n\n  @Data\n  public static class RootAddress {\n    private String city;\n  }\n}"},
        {R"({"name": "a", "address": {"city": "x"}})",
         {{"useLombok", false}},
         "package com.example.model;\n\npublic class Root {\n  private String name;\n  private RootAddress address;\n\n"
         "  public String getName() {\n    return this.name;\n  }\n\n"
         "  public void setName(String name) {\n    this.name = name;\n  }\n\n"
         "  public RootAddress getAddress() {\n    return this.address;\n  }\n\n"
         "  public void setAddress(RootAddress address) {\n    this.address = address;\n  }\n\n"
         "  public static class RootAddress {\n    private String city;\n\n"
         "    public String getCity() {\n      return this.city;\n    }\n\n"
         "    public void setCity(String city) {\n      this.city = city;\n    }\n  }\n}"},
        {R"([{"id": 1, "ok": true}, {"id": 2}, 3])",
         {{"packageName", std::string("  ")}},
         "import lombok.Data;\n\n@Data\npublic class Root {\n  private Double id;\n  private Boolean ok;\n}"},
        {R"({"tags": ["a"], "mixed": [1], "x": null, "o": {}, "deep": {"in": {"v": [{"w": 1}]}}})",
         {{"packageName", std::string("")}, {"className", std::string("123")}},
         "import lombok.Data;\nimport java.util.List;\n\n@Data\npublic class Value123 {\n  private List<String> tags;\n"
         "  private List<Double> mixed;\n  private Object x;\n  private Object o;\n  private Value123Deep deep;\n\n"
         "  @Data\n  public static class Value123Deep {\n    private Value123DeepIn in;\n  }\n\n"
         "  @Data\n  public static class Value123DeepIn {\n    private List<Value123DeepInVItem> v;\n  }\n\n"
         "  @Data\n  public static class Value123DeepInVItem {\n    private Double w;\n  }\n}"},
        {R"([{"m": [1]}, {"m": "x"}])",
         {{"packageName", std::string("p")}},
         "package p;\n\nimport lombok.Data;\nimport java.util.List;\n\n@Data\npublic class Root {\n  private Object m;\n}"},
    };
    // The streamed JSON names the failing case in the test output.
    for (const Case& c : cases) EXPECT_EQ(run(json_to_java, c.json, c.options), c.expected) << c.json;
}

// Each key maps to a usable field name. class, true, false and null get a Value suffix. a-b
// becomes aB, so the later literal aB is renamed aB2. _ becomes _Value, ID becomes iD and 2fa
// becomes value2fa. $x and var stay as they are, and className "_" gives the class _Value.
TEST(Java, FieldNamesAreNeverReserved) {
    const std::string out =
        run(json_to_java, R"({"class": 1, "a-b": 2, "aB": 3, "true": 4, "false": 5, "null": 6, "_": 7, "ID": 8,
                              "2fa": 9, "$x": 10, "var": 11})",
            {{"packageName", std::string("")}, {"className", std::string("_")}});
    EXPECT_EQ(
        out,
        "import lombok.Data;\n\n@Data\npublic class _Value {\n  private Double classValue;\n  private Double aB;\n"
        "  private Double aB2;\n  private Double trueValue;\n  private Double falseValue;\n  private Double nullValue;\n"
        "  private Double _Value;\n  private Double iD;\n  private Double value2fa;\n  private Double $x;\n"
        "  private Double var;\n}");
}

// Arrays of scalars, a bare scalar, an empty array, an array of arrays of objects and null all
// fail with the same unsupported-structure text. Only an object, or an array holding objects, is
// accepted as the root.
TEST(Java, RootMustHoldObjects) {
    for (const char* json : {"[1, 2]", "1", "[]", "[[{\"a\": 1}]]", "null"})
        EXPECT_EQ(run(json_to_java, json),
                  "error: 输入结构不支持该转换：Java POJO 生成仅支持 JSON 对象或对象数组作为根节点")
            << json;
    EXPECT_EQ(run(json_to_java, "{").rfind("error: JSON 解析失败（第 1 行", 0), 0u);
}

}  // namespace
}  // namespace tl::convert
