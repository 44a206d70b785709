// CSV to JSON and JSON to CSV through the conversion entry: exact outputs,
// error texts, delimiter detection, column names, type inference and round
// trips with type inference off.
#include <gtest/gtest.h>

#include <string>

#include "csv/csv.hpp"
#include "test_support.hpp"
#include "tl/convert/json_input.hpp"
#include "tl/convert/registry.hpp"

namespace tl::convert {
namespace {

using testing::compact;

std::string csv_json(std::string_view csv, ConvertOptions options = {}) {
    return testing::converted_json("csv-to-json", csv, options);
}

std::string json_csv(std::string_view json, ConvertOptions options = {}) {
    return testing::converted("json-to-csv", json, options);
}

TEST(CsvToJson, PrettyOutput) {
    auto r = convert("csv-to-json", "a,b\n1,x\n", {});
    ASSERT_TRUE(r);
    EXPECT_EQ(*r, "[\n  {\n    \"a\": \"1\",\n    \"b\": \"x\"\n  }\n]");
    auto only_header = convert("csv-to-json", "a,b\n", {});
    EXPECT_EQ(*only_header, "[]");
}

TEST(CsvToJson, Records) {
    struct Case {
        const char* csv;
        ConvertOptions options;
        const char* json;
    };
    const ConvertOptions auto_delim{{"delimiter", std::string("")}};
    const ConvertOptions no_header{{"header", false}};
    const ConvertOptions infer{{"typeInference", true}};
    const Case cases[] = {
        // delimiter detection on the first raw line
        {"a;b,c;d\n1;2,3;4", auto_delim, R"([{"a":"1","b,c":"2,3","d":"4"}])"},
        {"a,b|c\n1,2|3", auto_delim, R"([{"a":"1","b|c":"2|3"}])"},
        {"abc\n1", auto_delim, R"([{"abc":"1"}])"},
        {"a\tb\n1\t2", auto_delim, R"([{"a":"1","b":"2"}])"},
        {"\na;b\n1;2", auto_delim, R"([{"a;b":"1;2"}])"},
        {";,x\n1;2", {{"delimiter", std::string(";,")}}, R"([{"column1":"1",",x":"2"}])"},
        {"a→b\n1→2", {{"delimiter", std::string("→")}}, R"([{"a":"1","b":"2"}])"},
        // quotes
        {"a\n\"x\"\"y\"", {}, R"([{"a":"x\"y"}])"},
        {"a\nx\"y\"", {}, R"([{"a":"x\"y\""}])"},
        {"a\n \"x\"", {}, R"([{"a":" \"x\""}])"},
        {"a,b\n\"1,2\r\n3\",4", {}, R"([{"a":"1,2\r\n3","b":"4"}])"},
        {"a,b\r\n1,2\r3,4\n\n5,6\n", {}, R"([{"a":"1","b":"2"},{"a":"3","b":"4"},{"a":"5","b":"6"}])"},
        {"a\n , \n\"\"\n,,\n x ", {}, R"([{"a":" x "}])"},
        {"a,b\n1,", {}, R"([{"a":"1","b":""}])"},
        {"a,b\n\"x\"\"y\",\"p\"\"q\"\n\"\"\"\",z\n\"\"\"\"",
         {},
         R"([{"a":"x\"y","b":"p\"q"},{"a":"\"","b":"z"},{"a":"\"","b":""}])"},
        // columns
        {"x,x,,y\n1,2,3,4,5", {}, R"([{"x":"1","x_2":"2","column3":"3","y":"4"}])"},
        {"x,x,,y\n1", {}, R"([{"x":"1","x_2":"","column3":"","y":""}])"},
        {"a,a,a\n1,2,3", {}, R"([{"a":"1","a_2":"2","a_3":"3"}])"},
        {",column1\n1,2", {}, R"([{"column1":"1","column1_2":"2"}])"},
        {"a,a,a_2\n1,2,3", {}, R"([{"a":"1","a_2":"2","a_2_2":"3"}])"},
        {" a ,b\n1,2", {}, R"([{"a":"1","b":"2"}])"},
        // spreadsheet exports begin with a byte-order mark: one is skipped,
        // a second one is text
        {"\357\273\277a,b\n1,2", {}, R"([{"a":"1","b":"2"}])"},
        {"\357\273\277\"a\",b\n1,2", {}, R"([{"a":"1","b":"2"}])"},
        {"\357\273\277a;b\n1;2", auto_delim, R"([{"a":"1","b":"2"}])"},
        {"\357\273\277\357\273\277a\n1", {}, "[{\"\357\273\277a\":\"1\"}]"},
        {"a,\357\273\277b\n1,2", {}, "[{\"a\":\"1\",\"\357\273\277b\":\"2\"}]"},
        {"1,2\n3", no_header, R"([{"column1":"1","column2":"2"},{"column1":"3","column2":""}])"},
        // type inference
        {"a,b,c,d,e,f\n1,-2.5e3,0,-0,1.50,1e21", infer, R"([{"a":1,"b":-2500,"c":0,"d":0,"e":1.5,"f":1e+21}])"},
        {"a,b,c,d,e,f,g\n01,1.,+1,1e400,,.5,-", infer,
         R"([{"a":"01","b":"1.","c":"+1","d":"1e400","e":"","f":".5","g":"-"}])"},
        {"a,b,c,d,e\ntrue,null,True,false, 1", infer, R"([{"a":true,"b":null,"c":"True","d":false,"e":" 1"}])"},
        {"a\n1", {{"typeInference", std::string("true")}}, R"([{"a":"1"}])"},
    };
    for (const Case& c : cases) EXPECT_EQ(csv_json(c.csv, c.options), c.json) << c.csv;
}

TEST(CsvToJson, Errors) {
    struct Case {
        const char* csv;
        ConvertError error;
    };
    const Case cases[] = {
        {" \n ", ConvertError::empty_input(SourceFormat::Csv)},
        {"\357\273\277 \n", ConvertError::empty_input(SourceFormat::Csv)},
        {"\"a\" ,b", ConvertError::csv_syntax(1, "Trailing quote on quoted field is malformed")},
        {"a\n\"x", ConvertError::csv_syntax(2, "Quoted field unterminated")},
        {"\n,,\na\n\n\"b\"c", ConvertError::csv_syntax(2, "Trailing quote on quoted field is malformed")},
        {",,\n\"\"", ConvertError::unsupported("CSV 内容为空，未解析到任何数据行")},
        // Bytes that are not UTF-8 are refused on the line where they start,
        // whatever the records around them.
        {"a,b\r\n1,\"x\ny\"\r2,caf\xe9!",
         ConvertError::csv_syntax(4, "invalid utf-8 sequence of 1 bytes from index 18")},
        {"\xc3", ConvertError::csv_syntax(1, "incomplete utf-8 byte sequence from index 0")},
        {"\357\273\277a\n\xc3", ConvertError::csv_syntax(2, "incomplete utf-8 byte sequence from index 5")},
        {"\"a\xed\xa0\x80", ConvertError::csv_syntax(1, "invalid utf-8 sequence of 1 bytes from index 2")},
    };
    for (const Case& c : cases) {
        auto r = convert("csv-to-json", c.csv, {});
        ASSERT_FALSE(r) << c.csv;
        EXPECT_EQ(r.error(), c.error) << c.csv;
    }
    EXPECT_EQ(ConvertError::csv_syntax(2, "Quoted field unterminated").display_text(),
              "CSV 解析失败（第 2 行）：Quoted field unterminated");
}

TEST(JsonToCsv, Lines) {
    struct Case {
        const char* json;
        ConvertOptions options;
        const char* csv;
    };
    const Case cases[] = {
        {R"([{"a":1,"b":"x,y"},{"c":null,"a":[1,2]}])", {}, "a,b,c\n1,\"x,y\",\n\"[1,2]\",,"},
        {R"({"a":1})", {}, "a\n1"},
        {R"({"a":1})", {{"header", false}}, "1"},
        {R"([{"n":1e21,"m":1e400,"t":true,"f":false,"o":{"k":"v"}}])",
         {},
         "n,m,t,f,o\n1e+21,0,true,false,\"{\"\"k\"\":\"\"v\"\"}\""},
        {R"([{"a":"q\"","b":"l\nm","c":"r\rs","d":"x;y"}])",
         {{"delimiter", std::string(";")}},
         "a;b;c;d\n\"q\"\"\";\"l\nm\";\"r\rs\";\"x;y\""},
        {R"([{"a b":"","x,y":1}])", {}, "a b,\"x,y\"\n,1"},
        {R"([{"a":1},{}])", {}, "a\n1\n"},
        {R"([{"a":"é"}])", {{"delimiter", std::string("é")}}, "a\n\"é\""},
        // sparse rows whose members come in another order than the columns
        {R"([{"a":1,"b":2},{"c":3,"a":4},{"d":null,"b":5,"e":6}])", {}, "a,b,c,d,e\n1,2,,,\n4,,3,,\n,5,,,6"},
        {R"([{"a":1},{"b":2},{"c":3}])", {{"delimiter", std::string("→")}}, "a→b→c\n1→→\n→2→\n→→3"},
    };
    for (const Case& c : cases) EXPECT_EQ(json_csv(c.json, c.options), c.csv) << c.json;
}

TEST(JsonToCsv, Errors) {
    struct Case {
        const char* json;
        ConvertOptions options;
        ConvertError error;
    };
    const ConvertError bad_delim = ConvertError::invalid_option("delimiter", "delimiter 必须是单个字符，例如 , 或 ;");
    const Case cases[] = {
        {"[]", {{"delimiter", std::string(";,")}}, bad_delim},
        {"not json", {{"delimiter", std::string("")}}, bad_delim},
        {"[]", {}, ConvertError::unsupported("JSON 数组为空，无法转换为 CSV")},
        {"[1]", {}, ConvertError::unsupported("第 1 个数组元素不是对象，无法转换为 CSV 行")},
        {R"([{"a":1},"x"])", {}, ConvertError::unsupported("第 2 个数组元素不是对象，无法转换为 CSV 行")},
        {"5", {}, ConvertError::unsupported("第 1 个数组元素不是对象，无法转换为 CSV 行")},
        {"[{},{}]", {}, ConvertError::unsupported("所有数组元素都是空对象，无法确定 CSV 列")},
        {"", {}, ConvertError::empty_input(SourceFormat::Json)},
    };
    for (const Case& c : cases) {
        auto r = convert("json-to-csv", c.json, c.options);
        ASSERT_FALSE(r) << c.json;
        EXPECT_EQ(r.error(), c.error) << c.json;
    }
}

// A quote, CR or LF as the delimiter would lose data reading CSV and write
// CSV that cannot be read back: refused both ways, before the input is read.
TEST(CsvDelimiter, QuoteAndLineBreaksAreRefused) {
    const ConvertError refused = ConvertError::invalid_option(
        "delimiter", "delimiter 不能是双引号、回车或换行，它们在 CSV 中用于引用字段和结束记录");
    const ConvertError not_one = ConvertError::invalid_option("delimiter", "delimiter 必须是单个字符，例如 , 或 ;");
    struct Case {
        const char* id;
        const char* delimiter;
        const char* input;
        ConvertError error;
    };
    const char* csv = "a,b\n1e400,0x10\n-0,NaN\nInfinity,\"1\"\n";
    const char* json = R"([{"a":"x,y","b":"1"}])";
    const Case cases[] = {
        {"csv-to-json", "\"", csv, refused},
        {"csv-to-json", "\r", csv, refused},
        {"csv-to-json", "\n", csv, refused},
        {"csv-to-json", "\r\n", csv, refused},  // only the first character counts
        {"csv-to-json", "\";", csv, refused},
        {"csv-to-json", "\"", " \n ", refused},
        {"csv-to-json", "\n", "caf\xe9", refused},
        {"json-to-csv", "\"", json, refused},
        {"json-to-csv", "\r", json, refused},
        {"json-to-csv", "\n", "not json", refused},
        {"json-to-csv", "\r\n", json, not_one},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + ", case " + std::to_string(&c - cases));
        auto r = convert(c.id, c.input, {{"delimiter", std::string(c.delimiter)}});
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error(), c.error);
    }
    EXPECT_EQ(refused.display_text(),
              "选项 delimiter 非法：delimiter 不能是双引号、回车或换行，它们在 CSV 中用于引用字段和结束记录");
}

TEST(CsvRoundTrip, TextSurvivesWithoutTypeInference) {
    const char* documents[] = {
        R"([{"a":"1","b":"x,y","c":""},{"a":"q\"uote","b":"multi\nline","c":"cr\r\nlf"}])",
        R"([{"name":"  padded  ","v":"true"},{"name":"é→☃","v":"null"}])",
        R"([{"x":"\"\"","y":",,,"},{"x":"a\"b","y":"-"}])",
    };
    for (const char* json : documents) {
        for (const char* delim : {",", ";", "\t", "|"}) {
            ConvertOptions options{{"delimiter", std::string(delim)}};
            std::string csv = json_csv(json, options);
            EXPECT_EQ(csv_json(csv, options), compact(json)) << json << "\n" << csv;
        }
    }
}

}  // namespace
}  // namespace tl::convert

namespace tl::convert {
namespace {

// Wide sparse rows multiply the input; past the output limit the full size is
// still reported exactly, without holding the text.
TEST(CsvToJson, OutputPastTheLimitIsMeasured) {
    std::string header;
    for (int c = 0; c < 4000; ++c) {
        header += c ? ",h" : "h";
        header += std::to_string(c);
    }
    auto one = convert("csv-to-json", header + "\nx\n", {});
    ASSERT_TRUE(one);
    std::uint64_t row = one->size() - 3;  // without "[" and "\n]"
    const std::uint64_t rows = kMaxOutputBytes / row + 2;
    std::string input = header + "\n";
    for (std::uint64_t r = 0; r < rows; ++r) input += "x\n";
    auto many = convert("csv-to-json", input, {});
    ASSERT_FALSE(many);
    EXPECT_EQ(many.error(), ConvertError::output_too_large(1 + rows * row + (rows - 1) + 2, kMaxOutputBytes));
    // The input is still read to its end: an error there comes first.
    auto broken = convert("csv-to-json", input + "\"x", {});
    ASSERT_FALSE(broken);
    EXPECT_EQ(broken.error(), ConvertError::csv_syntax(rows + 2, "Quoted field unterminated"));
}

// Objects with one key each: every line holds every delimiter, so the output
// grows with rows times columns. When the delimiters alone pass the limit
// nothing is written; otherwise the text is written up to the limit and the
// rest counted. Either way the size is exact.
TEST(JsonToCsv, SparseRowsPastTheLimitAreCounted) {
    struct Case {
        std::string delimiter;
        std::uint64_t rows;
        std::size_t cell;  // length of each row's one string cell
    };
    const Case cases[] = {{",", 20000, 1}, {"→", 20000, 1}, {",", 11000, 1300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delimiter + " " + std::to_string(c.rows));
        const std::string value = "\"" + std::string(c.cell, 'x') + "\"";
        std::string json = "[";
        std::uint64_t keys = 0;
        for (std::uint64_t i = 0; i < c.rows; ++i) {
            const std::string key = "k" + std::to_string(i);
            json += (i ? ",{\"" : "{\"") + key + "\":" + value + "}";
            keys += key.size();
        }
        json += "]";
        // The header, then per row its delimiters, its cell and a line break.
        const std::uint64_t d = c.delimiter.size();
        const std::uint64_t expected = keys + (c.rows - 1) * d + c.rows * ((c.rows - 1) * d + c.cell + 1);
        ASSERT_GT(expected, kMaxOutputBytes);
        auto r = convert("json-to-csv", json, {{"delimiter", c.delimiter}});
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error(), ConvertError::output_too_large(expected, kMaxOutputBytes));
    }
}

}  // namespace
}  // namespace tl::convert
