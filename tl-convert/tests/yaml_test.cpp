// JSON to YAML and YAML to JSON through the conversion entry: exact outputs,
// error texts, and the property that every JSON document reads back the same.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "test_support.hpp"
#include "tl/convert/json_input.hpp"
#include "tl/convert/registry.hpp"

namespace tl::convert {
namespace {

// Exercises the json-to-yaml and yaml-to-json converters through the registry's convert entry,
// with to_yaml and to_json wrapping the shared helpers. JSON-to-YAML cases pin block layout, the
// indent and lineWidth options, when strings are plain, quoted or block scalars, and the measured
// size of output past the limit. YAML-to-JSON cases pin scalar typing, tags, anchors, several
// documents, comment keeping, and the errors for depth, aliases and output size. Two round-trip
// tests, over tricky strings and random documents, require every JSON document to read back
// unchanged.
std::string to_yaml(std::string_view json, ConvertOptions options = {}) {
    return testing::converted("json-to-yaml", json, options);
}

// YAML to JSON, then compacted so that expectations stay short.
std::string to_json(std::string_view yaml) { return testing::converted_json("yaml-to-json", yaml); }

using testing::compact;

TEST(JsonToYaml, Layout) {
    struct Case {
        const char* json;
        const char* yaml;
    };
    // A sequence inside a sequence starts on its dash's line, a nested mapping under a key starts
    // an indented line, and empty containers use flow form; keys holding ': ' or nothing get
    // double quotes, a lone double quote gets single quotes, and 1e400 becomes 0.
    const Case cases[] = {
        {R"({"a":1,"b":[true,null],"c":{}})", "a: 1\nb:\n  - true\n  - null\nc: {}\n"},
        {R"([[1,2],{"x":1,"y":2}])", "- - 1\n  - 2\n- x: 1\n  y: 2\n"},
        {R"([[[1]],[]])", "- - - 1\n- []\n"},
        {R"([{"a":{"b":[1]}}])", "- a:\n    b:\n      - 1\n"},
        {R"({"k":[{"name":"n","id":1},{"name":"m"}]})", "k:\n  - name: n\n    id: 1\n  - name: m\n"},
        {R"("abc")", "abc\n"},
        {"2.50", "2.5\n"},
        {"[]", "[]\n"},
        {"{}", "{}\n"},
        {"null", "null\n"},
        {"1e21", "1e+21\n"},
        {R"({"n":1.0,"big":1e400,"e":[]})", "n: 1\nbig: 0\ne: []\n"},
        {R"({"\"":"\""})", "'\"': '\"'\n"},
        {R"({"a b":1,"a: b":2,"":3})", "a b: 1\n\"a: b\": 2\n\"\": 3\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(to_yaml(c.json), c.yaml) << c.json;

    // With indent 4, nested lines inside a sequence item are indented four past the item's first
    // key, so b lands six columns in under "- a:".
    ConvertOptions four{{"indent", 4.0}};
    EXPECT_EQ(to_yaml(R"({"a":{"b":[1]}})", four), "a:\n    b:\n        - 1\n");
    EXPECT_EQ(to_yaml(R"([[1],{"a":{"b":1}}])", four), "- - 1\n- a:\n      b: 1\n");
    // indent is accepted as text, and a lineWidth of 5 does not fold the long plain scalar.
    ConvertOptions three_text{{"indent", std::string("3")}, {"lineWidth", 5.0}};
    EXPECT_EQ(to_yaml(R"({"a":{"b":"a long text that is not folded"}})", three_text),
              "a:\n   b: a long text that is not folded\n");
}

// 0.4 rounds to 0, which gives the default two spaces, as does -3; 0.5 rounds to 1; 8.5 rounds up
// and is held at 8; " 1 " is trimmed and read as 1; a boolean falls back to two.
TEST(JsonToYaml, IndentOptionIsRoundedAndClamped) {
    struct Case {
        OptionValue indent;
        const char* yaml;
    };
    // clang-format off
    const Case cases[] = {
        {0.4, "a:\n  b: 1\n"}, {0.5, "a:\n b: 1\n"},       {8.5, "a:\n        b: 1\n"},
        {-3.0, "a:\n  b: 1\n"}, {std::string(" 1 "), "a:\n b: 1\n"}, {true, "a:\n  b: 1\n"},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(to_yaml(R"({"a":{"b":1}})", {{"indent", c.indent}}), c.yaml);
}

// Strings that would read back as booleans, nulls or numbers are double-quoted while yes and no
// stay plain; a lone double quote gets single quotes, but one followed by more text gets double
// quotes with an escape.
TEST(JsonToYaml, StringStyles) {
    struct Case {
        const char* value;  // JSON string literal body
        const char* yaml;   // the written scalar as a sequence element, without "- " and the line feed
    };
    // clang-format off
    const Case cases[] = {
        // read as other types: quoted
        {"true", "\"true\""}, {"True", "\"True\""}, {"null", "\"null\""}, {"~", "\"~\""}, {"123", "\"123\""},
        {"-5", "\"-5\""}, {"1e5", "\"1e5\""}, {".5", "\".5\""}, {"5.", "\"5.\""}, {"0x1F", "\"0x1F\""},
        {"0o17", "\"0o17\""}, {".NaN", "\".NaN\""}, {"-.inf", "\"-.inf\""}, {"", "\"\""},
        // plain
        {"hello world", "hello world"}, {"yes", "yes"}, {"no", "no"}, {"a-b", "a-b"}, {"-x", "-x"},
        {"x:y", "x:y"}, {"0x", "0x"}, {"1.2.3", "1.2.3"}, {"caf\u00e9", "caf\u00e9"}, {"a\\tb", "a\tb"},
        {"---", "---"},
        // shape: quoted
        {"a: b", "\"a: b\""}, {"a #b", "\"a #b\""}, {"ends:", "\"ends:\""}, {"ends ", "\"ends \""},
        {" lead", "\" lead\""}, {"\\tlead", "\"\\tlead\""}, {"!x", "\"!x\""}, {"&x", "\"&x\""}, {"*x", "\"*x\""},
        {"[x", "\"[x\""}, {"{x", "\"{x\""}, {"|x", "\"|x\""}, {">x", "\">x\""}, {"@x", "\"@x\""}, {"`x", "\"`x\""},
        {"%x", "\"%x\""}, {"'x", "\"'x\""}, {"- x", "\"- x\""}, {"? x", "\"? x\""}, {": x", "\": x\""},
        {"-", "\"-\""}, {"?", "\"?\""}, {":", "\":\""}, {"\\\"", "'\"'"}, {"\\\"x", "\"\\\"x\""},
        // a TAB counts as a blank
        {"a:\\tb", "\"a:\\tb\""}, {"a\\t#b", "\"a\\t#b\""}, {"end\\t", "\"end\\t\""}, {"-\\tx", "\"-\\tx\""},
        // controls are escaped
        {"\\u0000\\u0007\\b\\u000b\\f\\u001b\\u001f\\u007f", "\"\\0\\a\\b\\v\\f\\e\\x1f\\x7f\""},
        {"a\\u0085b\\u2028c\\ufeff", "\"a\\x85b\\u2028c\\ufeff\""},
        {"back\\\\slash", "back\\slash"},
        {"a\\\\ \\\"b", "a\\ \"b"},
        // multi-line with a TAB or a CR stays on one line
        {"a\\tb\\nc", "\"a\\tb\\nc\""}, {"a\\r\\nb", "\"a\\r\\nb\""}, {"a\\u0001\\nb", "\"a\\x01\\nb\""},
    };
    // clang-format on
    for (const Case& c : cases) {
        std::string json = std::string("[\"") + c.value + "\"]";
        EXPECT_EQ(to_yaml(json), std::string("- ") + c.yaml + "\n") << json;
    }
}

TEST(JsonToYaml, BlockScalars) {
    struct Case {
        const char* json;
        const char* yaml;
    };
    // Multi-line strings use literal style, chomped by their trailing line feeds: none gives |-,
    // one gives |, two or more give |+; when the first non-empty line starts with a blank, the
    // indent is given as an explicit digit.
    const Case cases[] = {
        {R"({"s":"line1\nline2"})", "s: |-\n  line1\n  line2\n"},
        {R"({"s":"line1\nline2\n"})", "s: |\n  line1\n  line2\n"},
        {R"({"s":"line1\n\n"})", "s: |+\n  line1\n\n"},
        {R"({"s":" lead\nx"})", "s: |2-\n   lead\n  x\n"},
        {R"({"s":"\n lead"})", "s: |2-\n\n   lead\n"},
        {R"({"s":"\n"})", "s: |+\n\n"},
        {R"(["a\nb"])", "- |-\n  a\n  b\n"},
        {R"([{"s":"a\nb"}])", "- s: |-\n    a\n    b\n"},
        {R"("a\nb\n")", "|\n  a\n  b\n"},
        {R"({"s":"a\n\nb"})", "s: |-\n  a\n\n  b\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(to_yaml(c.json), c.yaml) << c.json;
    // With indent 4 the indentation digit becomes 4 and the content is indented four spaces.
    EXPECT_EQ(to_yaml(R"({"s":" a\nb"})", {{"indent", 4.0}}), "s: |4-\n     a\n    b\n");
}

TEST(JsonToYaml, SoundFormsThatReadBack) {
    struct Case {
        const char* json;
        const char* yaml;
    };
    // At the top, --- and ... alone would read as document markers and are quoted; a top-level key
    // starting with '--- ' is quoted, while the key --- followed by ':' and an indented --- x stay
    // plain.
    const Case cases[] = {
        {R"("---")", "\"---\"\n"},
        {R"("...")", "\"...\"\n"},
        {R"("--- x")", "\"--- x\"\n"},
        {R"({"--- x":1,"---":2})", "\"--- x\": 1\n---: 2\n"},
        {R"({"a":{"--- x":1}})", "a:\n  --- x: 1\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(to_yaml(c.json), c.yaml) << c.json;

    // A 1500-character key is written as an explicit ? key with the value after a : on the next
    // line, and reads back as the same key.
    std::string long_key(1500, 'k');
    std::string yaml = to_yaml("{\"" + long_key + "\":{\"a\":1}}");
    EXPECT_EQ(yaml, "? " + long_key + "\n:\n  a: 1\n");
    EXPECT_EQ(to_json(yaml), "{\"" + long_key + "\":{\"a\":1}}");
}

TEST(YamlToJson, Values) {
    struct Case {
        const char* yaml;
        const char* json;
    };
    // Several documents become a JSON array; yes and on stay strings, 017 is decimal 17, .inf and
    // .nan become null, 1_000 stays a string, and tags force types, with ! alone giving a string.
    const Case cases[] = {
        {"a: 1", R"({"a":1})"},
        {"a: 1\n---\nb: 2\n", R"([{"a":1},{"b":2}])"},
        {"- ~\n- null\n- NULL\n-\n- true\n- False\n- yes\n- on\n", R"([null,null,null,null,true,false,"yes","on"])"},
        {"[0o17, 0x1F, 017, +12, -0, 1.50, .5, 5., 1e3, 6.02E+23, .inf, -.Inf, .nan, 0x, 1_000]",
         R"([15,31,17,12,0,1.5,0.5,5,1000,6.02e+23,null,null,null,"0x","1_000"])"},
        {"['1', \"true\", !!str 2, !!int '7', !!float '1', !!bool 'true', !!null '', ! 12]",
         R"(["1","true","2",7,1,true,null,"12"])"},
        {"b: 1\na: 2\nb: 3\n", R"({"b":3,"a":2})"},
        {"a: &x [1, 2]\nb: *x\nc: &s str\nd: *s\n", R"({"a":[1,2],"b":[1,2],"c":"str","d":"str"})"},
        {"? [1, 2]\n: a\n1: b\nnull: c\n", R"({"[1,2]":"a","1":"b","null":"c"})"},
        {"s: |\n  # not a comment\n  x\nt: >-\n  a\n  b\n", R"({"s":"# not a comment\nx\n","t":"a b"})"},
        {"big: 123456789012345678901234\nhex: 0xFFFFFFFFFFFFFFFFFF\n",
         R"({"big":1.2345678901234569e+23,"hex":4.722366482869645e+21})"},
        {"\xEF\xBB\xBFkey: v", R"({"key":"v"})"},
        {"%YAML 1.2\n---\n{a: [x, {y: z}]}\n...\n", R"({"a":["x",{"y":"z"}]})"},
    };
    // A repeated key keeps its first place with the last value; non-string keys become their JSON
    // text, integers too large for exact form become doubles, and a leading byte order mark is
    // skipped.
    for (const Case& c : cases) EXPECT_EQ(to_json(c.yaml), c.json) << c.yaml;
}

TEST(YamlToJson, IndentAndComments) {
    // The yaml entry with direction text-to-json converts like yaml-to-json and honours indent 4.
    auto four = convert("yaml", "a: [1]", {{"direction", std::string("text-to-json")}, {"indent", 4.0}});
    ASSERT_TRUE(four);
    EXPECT_EQ(*four, "{\n    \"a\": [\n        1\n    ]\n}");
    // indent 0 falls back to two spaces.
    auto zero = convert("yaml-to-json", "a: 1", {{"indent", 0.0}});
    EXPECT_EQ(*zero, "{\n  \"a\": 1\n}");

    // preserveComments puts every comment first as // lines in source order; # inside a quoted or
    // plain scalar is no comment, and a bare # yields no line.
    ConvertOptions keep{{"preserveComments", true}};
    auto kept = convert("yaml-to-json", "a: 1 # first\n# second\nb: '#x' # third\nc: x#y\n#\n", keep);
    ASSERT_TRUE(kept);
    EXPECT_EQ(*kept, "// first\n// second\n// third\n{\n  \"a\": 1,\n  \"b\": \"#x\",\n  \"c\": \"x#y\"\n}");
    // The # line inside the block scalar is content, so the first kept comment is the trailing #
    // c.
    auto block = convert("yaml-to-json", "s: |+2\n  # text\n\nt: 1 # c\n", keep);
    ASSERT_TRUE(block);
    EXPECT_EQ(block->substr(0, 5), "// c\n");
    // Without the option comments are dropped.
    auto plain = convert("yaml-to-json", "a: 1 # first", {});
    EXPECT_EQ(*plain, "{\n  \"a\": 1\n}");
}

TEST(YamlToJson, Errors) {
    struct Case {
        std::string yaml;
        ConvertError error;
    };
    std::string deep;
    for (int i = 0; i < 513; ++i) deep += '[';
    for (int i = 0; i < 513; ++i) deep += ']';
    // Two documents are wrapped in an array, which adds a level: the first document's 512 levels
    // sit at 513.
    std::string deep_docs = std::string(512, '[') + std::string(512, ']') + "\n---\n1\n";
    // Reading stops at the first level past the limit: libyaml's time per
    // token grows with the nesting, so reading on would be quadratic.
    std::string very_deep(100000, '[');
    // Depth counts through the alias: the mapping, 300 brackets around *a and the 300 inside the
    // anchor give 601, reported in full.
    std::string alias_deep = "a: &a " + std::string(300, '[') + std::string(300, ']') +
                             "\nb: " + std::string(300, '[') + "*a" + std::string(300, ']') + "\n";
    // Tabs count as blank for the empty check, and input with only comments or document markers is
    // reported as having no document rather than as empty.
    const Case cases[] = {
        {" \n\t", ConvertError::empty_input(SourceFormat::Yaml)},
        {"# only\n# comments\n", ConvertError::no_document(SourceFormat::Yaml)},
        {"---\n", ConvertError::no_document(SourceFormat::Yaml)},
        {"--- # c\n...\n", ConvertError::no_document(SourceFormat::Yaml)},
        {deep, ConvertError::nesting_too_deep(513, 512)},
        {deep_docs, ConvertError::nesting_too_deep(513, 512)},
        {very_deep, ConvertError::nesting_too_deep(513, 512)},
        {alias_deep, ConvertError::nesting_too_deep(601, 512)},
        {"a: *nope", ConvertError::yaml_syntax(1, 4, "found undefined alias *nope")},
        {"a: !!int x", ConvertError::yaml_syntax(1, 4, "cannot read \"x\" as !!int")},
    };
    for (const Case& c : cases) {
        auto r = convert("yaml-to-json", c.yaml, {});
        ASSERT_FALSE(r) << c.yaml;
        EXPECT_EQ(r.error(), c.error) << c.yaml;
    }

    // Keeping comments does not make a comments-only input a document.
    auto comments_only = convert("yaml-to-json", "# a\n# b\n", {{"preserveComments", true}});
    ASSERT_FALSE(comments_only);
    EXPECT_EQ(comments_only.error(), ConvertError::no_document(SourceFormat::Yaml));

    auto syntax = convert("yaml-to-json", "a: 1\nb: [1, 2\nc: 3\n", {});
    ASSERT_FALSE(syntax);
    EXPECT_EQ(syntax.error().kind, ConvertError::Kind::YamlSyntax);
    EXPECT_EQ(syntax.error().line, 3u);
    EXPECT_EQ(syntax.error().display_text().rfind("YAML 解析失败（第 3 行第 ", 0), 0u) << syntax.error().display_text();

    // The control byte after the value is reported at its own column, 5.
    auto control = convert("yaml-to-json", "a: b\x01", {});
    ASSERT_FALSE(control);
    EXPECT_EQ(control.error(), ConvertError::yaml_syntax(1, 5, "control characters are not allowed"));
}

TEST(YamlToJson, NestedAliasesFailAtTheAlias) {
    // Ten anchors each list the previous one ten times, so j stands for ten billion x's while the
    // text stays under 700 bytes.
    std::string bomb = "a: &a [x, x, x, x, x, x, x, x, x, x]\n";
    char prev = 'a';
    for (char name = 'b'; name <= 'j'; ++name) {
        bomb += std::string(1, name) + ": &" + name + " [";
        for (int i = 0; i < 10; ++i) bomb += std::string(i ? ", " : "") + "*" + prev;
        bomb += "]\n";
        prev = name;
    }
    ASSERT_LT(bomb.size(), 700u);
    auto r = convert("yaml-to-json", bomb, {});
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().kind, ConvertError::Kind::YamlSyntax);
    EXPECT_NE(r.error().message.find("beyond the size limit"), std::string::npos) << r.error().message;
    EXPECT_GE(r.error().line, 5u);
}

// A mapping used as a key becomes the JSON text of the mapping, and each
// level escapes the level inside again. All key text counts against the
// output limit before it is made: the conversion fails at the level that
// passes it, with the key text counted so far.
TEST(YamlToJson, KeysThatAreMappingsCountAgainstTheOutputLimit) {
    const int levels = 35;
    std::string yaml = std::string(levels, '{') + std::string(levels, '}');
    // Each key's text: its length, and how many quotes and backslashes it
    // holds; the next is {"<it, escaped>":null}.
    std::uint64_t length = 2, quotes = 0, backslashes = 0, total = 0;
    // Keys are summed level by level until the total passes the limit, the level at which
    // conversion must fail.
    for (int level = 1; level < levels && total <= kMaxOutputBytes; ++level) {
        total += length;
        // Escaping adds one backslash for each quote and each backslash.
        const std::uint64_t escaped = length + quotes + backslashes;
        length = escaped + 9;  // {, two quotes, :null}
        // Each old backslash doubles and each old quote gains one; the two new quotes around the
        // key are unescaped. From {} this gives lengths 11 and then 22, with 2 backslashes and 4
        // quotes.
        backslashes = 2 * backslashes + quotes;
        quotes += 2;
    }
    ASSERT_GT(total, kMaxOutputBytes);
    auto r = convert("yaml-to-json", yaml, {});
    ASSERT_FALSE(r);
    // The reported size is the key text counted up to the failing level, not the size of a full
    // output.
    EXPECT_EQ(r.error(), ConvertError::output_too_large(total, kMaxOutputBytes));
    // A few levels are ordinary keys.
    EXPECT_EQ(to_json("{{{a: \"q\\\"\"}}}"), R"({"{\"{\\\"a\\\":\\\"q\\\\\\\"\\\"}\":null}":null})");
}

// ---- Round trip -----------------------------------------------------------

void expect_round_trip(const std::string& json) {
    std::string yaml = to_yaml(json);
    // Both the JSON and the YAML are printed when the texts differ.
    EXPECT_EQ(to_json(yaml), compact(json)) << "JSON: " << json << "\nYAML:\n" << yaml;
}

TEST(YamlRoundTrip, TrickyStrings) {
    // clang-format off
    const char* strings[] = {
        "", " ", "\\t", "\\n", "\\n\\n", "\\n\\n\\n", " \\n", "\\n ", "a\\n", " a\\n b\\n", "\\n  x", "  \\n\\nx",
        "a\\n   \\nb", "x\\n\\n", "---", "...", "--- a", "...\\t", "#", "# x", "a #", "a#", "&", "*", "!", "|", ">",
        "%", "@", "`", "'", "\\\"", "''", "\\\"\\\"", "- ", "-", "--", "? ", ": ", "::", "a:", "[", "]", "{}", "[]",
        ",", "a,b", "true", "TRUE", "tRUE", "Null", "NULL", "~", "0", "-0", "+1", "1e3", "0x10", "0o7", ".inf",
        ".NaN", "1_000", "0b101", "yes", "No", "y", "=", "<<", "\\u0000", "\\u0085", "\\u00a0", "\\u2028",
        "\\u2029", "\\ufeff", "\\uffff", "\\ud83d\\ude00", "a\\u0085b\\nc", "\\u007f\\n", "\\t\\n", "\\r", "x\\r\\ny",
        "a\\\\", "\\\\n", "\\\\x41", "line1\\nline2", "lead\\n\\n\\ntrail\\n\\n",
    };
    // clang-format on
    for (const char* s : strings) {
        // Each string is tried alone, as an element and as both key and value, and as a nested
        // element and keys at two depths, since the quoting of a string depends on where it sits.
        expect_round_trip(std::string("\"") + s + "\"");
        expect_round_trip(std::string("[\"") + s + "\", {\"" + s + "\": \"" + s + "\"}]");
        expect_round_trip(std::string("{\"k\": [[\"") + s + "\"]], \"" + s + "\": {\"" + s + "\": [1]}}");
    }
}

// Random documents of every shape, drawn from the tricky pieces above.
TEST(YamlRoundTrip, RandomDocuments) {
    // A fixed seed makes the 300 documents the same on every run.
    std::mt19937 rng(20261214);
    const char* atoms[] = {
        "null",    "true",        "false",      "0",         "-1.5",  "1e21",    "123456789012345678",
        "\"a b\"", "\"\"",        "\"x\\ny\"",  "\" s\\n\"", "\"1\"", "\"- a\"", "\"a: b\"",
        "\"#\"",   "\"\\u0001\"", "\"\\n\\n\"", "\"é\"",     "[]",    "{}"};
    const char* keys[] = {"a", "", " ", "1", "null", "k: v", "\\n", "-", "#x", "é", "--- k", "<<", "? "};
    // One draw of 0 to 99 decides each value: below 18 an object, 18 to 34 an array, otherwise an
    // atom, with containers only while fewer than six are open.
    std::uniform_int_distribution<int> pick(0, 99);
    for (int round = 0; round < 300; ++round) {
        // Built iteratively: a stack of open containers, each with a count left.
        std::string json;
        struct Open {
            bool object;
            int left;
            bool first;
        };
        std::vector<Open> open;
        // The lambda takes itself but never calls it; nesting is driven by the loop below through
        // the open stack.
        auto emit_value = [&](auto& self) -> void {
            (void)self;
            int p = pick(rng);
            if (open.size() < 6 && p < 35) {
                bool object = p < 18;
                json += object ? '{' : '[';
                // A new container gets 0 to 4 members; first keeps the comma off its first member.
                open.push_back({object, pick(rng) % 5, true});
            } else {
                json += atoms[pick(rng) % std::size(atoms)];
            }
        };
        emit_value(emit_value);
        while (!open.empty()) {
            Open& top = open.back();
            // A container with no members left is closed and popped, and its parent resumes.
            if (top.left == 0) {
                json += top.object ? '}' : ']';
                open.pop_back();
                continue;
            }
            --top.left;
            if (!top.first) json += ',';
            top.first = false;
            // Object members get a key from keys before their value.
            if (top.object) json += std::string("\"") + keys[pick(rng) % std::size(keys)] + "\":";
            emit_value(emit_value);
        }
        expect_round_trip(json);
    }
}

}  // namespace
}  // namespace tl::convert

namespace tl::convert {
namespace {

// Deep nesting multiplies indentation; past the output limit the full size is
// still reported exactly.
TEST(JsonToYaml, OutputPastTheLimitIsMeasured) {
    // The single array at the bottom of 400 levels holds count ones, each on its own indented
    // line, so each added element adds the same number of bytes.
    auto nested = [](std::uint64_t count) {
        std::string json(400, '[');
        for (std::uint64_t i = 0; i < count; ++i) json += i ? ",1" : "1";
        return json + std::string(400, ']');
    };
    auto one = convert("json-to-yaml", nested(1), {});
    auto two = convert("json-to-yaml", nested(2), {});
    ASSERT_TRUE(one);
    ASSERT_TRUE(two);
    // line is the byte cost of one more element: the difference between the outputs for two
    // elements and for one.
    std::uint64_t line = two->size() - one->size();
    // Two elements past what fits under the limit, so this conversion must fail.
    const std::uint64_t count = kMaxOutputBytes / line + 2;
    auto many = convert("json-to-yaml", nested(count), {});
    ASSERT_FALSE(many);
    // The reported size must equal the full size predicted from the measurements: the one-element
    // output plus line for each further element.
    EXPECT_EQ(many.error(), ConvertError::output_too_large(one->size() + (count - 1) * line, kMaxOutputBytes));
}

}  // namespace
}  // namespace tl::convert
