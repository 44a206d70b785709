/*
 * Tests the JSONPath engine: parse_jsonpath turns a query text into a query or into a
 * JsonPathError with a byte position, and evaluate_jsonpath runs a parsed query against a
 * JsonValue, returning pointers to the selected nodes in order or a limit error. The run helpers
 * join both steps and serialize the matches as one compact JSON array, so most cases compare a
 * single string. Cases cover selectors, descendant order, filters and comparisons, the function
 * extensions and their typing, regular expressions and syntax errors. They also cover the bounds
 * on query length, nesting, result size and evaluation work. Documents deeper than the strict
 * parse allows, or holding text that is not UTF-8, are built directly with JsonBuilder.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tl/core/jsonpath.hpp"
#include "tl/core/parse.hpp"
#include "tl/core/writer.hpp"

using namespace tl::core;

// The longest pattern of match() and search().
constexpr std::size_t jsonpath_max_pattern_bytes = 4096;

namespace {

// The matches as one compact JSON array, or "error: " and the display text.
std::string run(std::string_view path, const JsonValue& root) {
    // A syntax error and an evaluation error both come back as "error: " and the display text, so
    // a case states either outcome with one expected string.
    auto query = parse_jsonpath(path);
    if (!query) return "error: " + query.error().display_text();
    // The nodes are pointers into root, so root must outlive the list; each is dereferenced for
    // writing.
    auto nodes = evaluate_jsonpath(*query, root);
    if (!nodes) return "error: " + nodes.error().display_text();
    std::string out = "[";
    for (std::size_t i = 0; i < nodes->size(); ++i) {
        if (i) out += ',';
        // Matches are joined in the order returned, so every case also checks the order of the
        // nodelist.
        append_compact_json(out, *(*nodes)[i]);
    }
    return out + "]";
}

std::string run(std::string_view path, std::string_view json) {
    auto doc = parse_json(json);
    // A bad document gets its own prefix, keeping it apart from a query error.
    if (!doc) return "document: " + doc.error().display_text();
    return run(path, doc->root());
}

// The parse error's display text, or "parsed".
std::string parse_error(std::string_view path) {
    auto query = parse_jsonpath(path);
    // Success becomes "parsed", so rows list one expected string either way.
    return query ? "parsed" : query.error().display_text();
}

struct Case {
    std::string path;
    std::string expected;
};

void check_cases(std::string_view json, std::initializer_list<Case> cases) {
    // run parses the document again for each case; the path is streamed on failure to name the
    // case.
    for (const Case& c : cases) EXPECT_EQ(run(c.path, json), c.expected) << c.path;
}

// Arrays nested `depth` levels deep around one 0, built directly: the strict
// parse stops at 512 levels.
JsonDocument deep_arrays(std::size_t depth) {
    JsonDocument doc;
    JsonBuilder b(doc);
    // Every level is one array holding the next, so the document has depth arrays in all around
    // the 0.
    for (std::size_t i = 0; i < depth; ++i) b.begin_array();
    b.number("0");
    for (std::size_t i = 0; i < depth; ++i) b.end_array();
    doc.set_root(b.finish());
    return doc;
}

// Four books, two with an isbn and two priced under 10, and a bicycle beside them.
constexpr const char* kBookstore = R"({ "store": {
    "book": [
      { "category": "reference", "author": "Nigel Rees", "title": "Sayings of the Century", "price": 8.95 },
      { "category": "fiction", "author": "Evelyn Waugh", "title": "Sword of Honour", "price": 12.99 },
      { "category": "fiction", "author": "Herman Melville", "title": "Moby Dick", "isbn": "0-553-21311-3", "price": 8.99 },
      { "category": "fiction", "author": "J. R. R. Tolkien", "title": "The Lord of the Rings", "isbn": "0-395-19395-8", "price": 22.99 }
    ],
    "bicycle": { "color": "red", "price": 399 }
  }
})";

}  // namespace

TEST(JsonPath, Bookstore) {
    const std::string melville =
        R"({"category":"fiction","author":"Herman Melville","title":"Moby Dick","isbn":"0-553-21311-3","price":8.99})";
    const std::string tolkien =
        R"({"category":"fiction","author":"J. R. R. Tolkien","title":"The Lord of the Rings","isbn":"0-395-19395-8","price":22.99})";
    const std::string rees =
        R"({"category":"reference","author":"Nigel Rees","title":"Sayings of the Century","price":8.95})";
    const std::string waugh =
        R"({"category":"fiction","author":"Evelyn Waugh","title":"Sword of Honour","price":12.99})";
    const std::string authors = R"(["Nigel Rees","Evelyn Waugh","Herman Melville","J. R. R. Tolkien"])";
    // Child and descendant paths both give the four authors in document order.
    EXPECT_EQ(run("$.store.book[*].author", kBookstore), authors);
    EXPECT_EQ(run("$..author", kBookstore), authors);
    // The wildcard on store yields its two member values, the book array and then the bicycle.
    EXPECT_EQ(run("$.store.*", kBookstore),
              "[[" + rees + "," + waugh + "," + melville + "," + tolkien + R"(],{"color":"red","price":399}])");
    // Descendant prices come in pre-order: the four books before the bicycle's 399.
    EXPECT_EQ(run("$.store..price", kBookstore), "[8.95,12.99,8.99,22.99,399]");
    EXPECT_EQ(run("$..book[2]", kBookstore), "[" + melville + "]");
    EXPECT_EQ(run("$..book[2].author", kBookstore), R"(["Herman Melville"])");
    // A name absent from the selected node gives an empty list, not an error.
    EXPECT_EQ(run("$..book[2].publisher", kBookstore), "[]");
    // -1 counts from the end, selecting the last book.
    EXPECT_EQ(run("$..book[-1]", kBookstore), "[" + tolkien + "]");
    EXPECT_EQ(run("$..book[0,1]", kBookstore), "[" + rees + "," + waugh + "]");
    // [:2] takes indices 0 and 1.
    EXPECT_EQ(run("$..book[:2]", kBookstore), "[" + rees + "," + waugh + "]");
    // A bare query in a filter tests existence: only two books have an isbn.
    EXPECT_EQ(run("$..book[?@.isbn]", kBookstore), "[" + melville + "," + tolkien + "]");
    EXPECT_EQ(run("$..book[?@.price<10]", kBookstore), "[" + rees + "," + melville + "]");
    auto doc = parse_json(kBookstore);
    ASSERT_TRUE(doc);
    auto all = evaluate_jsonpath(*parse_jsonpath("$..*"), doc->root());
    ASSERT_TRUE(all);
    // $..* yields every node below the root: store, the book array, the bicycle, the four books,
    // their 18 members and the bicycle's 2, 27 in all.
    EXPECT_EQ(all->size(), 27u);
}

TEST(JsonPath, Selectors) {
    // Names, quoted and shorthand.
    check_cases(R"({"o": {"j j": {"k.k": 3}}, "'": {"@": 2}, "é": 4, "_a1": 5, "😀": 6})",
                {
                    {"$.o['j j']", R"([{"k.k":3}])"},
                    {"$.o['j j']['k.k']", "[3]"},
                    {R"($.o["j j"]["k.k"])", "[3]"},
                    {R"($["'"]["@"])", "[2]"},
                    {R"($['\''])", R"([{"@":2}])"},
                    {"$.é", "[4]"},
                    {"$['\\u00e9', '\\u00E9']", "[4,4]"},
                    {"$._a1", "[5]"},
                    {"$['\\uD83D\\uDE00']", "[6]"},
                    {"$.😀", "[6]"},
                    {"$.absent", "[]"},
                    {"$ .o\t[ 'j j' ]\n['k.k']", "[3]"},
                });
    // Wildcards, duplicates kept.
    check_cases(R"({"o": {"j": 1, "k": 2}, "a": [5, 3]})", {
                                                               {"$[*]", R"([{"j":1,"k":2},[5,3]])"},
                                                               {"$.o[*]", "[1,2]"},
                                                               {"$.o[*, *]", "[1,2,1,2]"},
                                                               {"$.a[*]", "[5,3]"},
                                                               {"$.a.*", "[5,3]"},
                                                               {"$.a[0,0,-1]", "[5,5,3]"},
                                                               {"$.o[0]", "[]"},
                                                               {"$.a.j", "[]"},
                                                           });
    // Indices and slices.
    check_cases(R"(["a", "b", "c", "d", "e", "f", "g"])", {
                                                              {"$[1]", R"(["b"])"},
                                                              {"$[-2]", R"(["f"])"},
                                                              {"$[7]", "[]"},
                                                              {"$[-8]", "[]"},
                                                              {"$[9007199254740991]", "[]"},
                                                              {"$[-9007199254740991]", "[]"},
                                                              {"$[1:3]", R"(["b","c"])"},
                                                              {"$[5:]", R"(["f","g"])"},
                                                              {"$[1:5:2]", R"(["b","d"])"},
                                                              {"$[5:1:-2]", R"(["f","d"])"},
                                                              {"$[::-1]", R"(["g","f","e","d","c","b","a"])"},
                                                              {"$[::-3]", R"(["g","d","a"])"},
                                                              {"$[-1:-8:-1]", R"(["g","f","e","d","c","b","a"])"},
                                                              {"$[::0]", "[]"},
                                                              {"$[-2:]", R"(["f","g"])"},
                                                              {"$[:-5]", R"(["a","b"])"},
                                                              {"$[-100:2]", R"(["a","b"])"},
                                                              {"$[10:]", "[]"},
                                                              {"$[3:3]", "[]"},
                                                              {"$[3:1]", "[]"},
                                                              {"$[:]", R"(["a","b","c","d","e","f","g"])"},
                                                              {"$[0:9007199254740991:9007199254740991]", R"(["a"])"},
                                                              {"$[ 1 : 3 : 1 ]", R"(["b","c"])"},
                                                              {"$[1:2, 0]", R"(["b","a"])"},
                                                          });
    // Index and slice selectors on an object select nothing.
    check_cases("{\"a\": 1}", {{"$[0:2]", "[]"}, {"$[::-1]", "[]"}});
    // On an empty array no index or slice selects anything, even reversed.
    check_cases("[]", {{"$[::-1]", "[]"}, {"$[-1]", "[]"}, {"$[0]", "[]"}});
}

// $..[0] takes the first element of every array at any depth: 5 from a and {"j":4} from a[2],
// while the root object has none. A union inside a descendant segment keeps duplicates, as
// $.o..[*, *] shows.
TEST(JsonPath, Descendants) {
    check_cases(
        R"({"o": {"j": 1, "k": 2}, "a": [5, 3, [{"j": 4}, {"k": 6}]]})",
        {
            {"$..j", "[1,4]"},
            {"$..[0]", R"([5,{"j":4}])"},
            {"$..[*]", R"([{"j":1,"k":2},[5,3,[{"j":4},{"k":6}]],1,2,5,3,[{"j":4},{"k":6}],{"j":4},{"k":6},4,6])"},
            {"$..*", R"([{"j":1,"k":2},[5,3,[{"j":4},{"k":6}]],1,2,5,3,[{"j":4},{"k":6}],{"j":4},{"k":6},4,6])"},
            {"$..o", R"([{"j":1,"k":2}])"},
            {"$.o..[*, *]", "[1,2,1,2]"},
            {"$.a..[0, 1]", R"([5,3,{"j":4},{"k":6}])"},
            {"$..['j','k']", "[1,2,4,6]"},
            {"$..[?@ == 4]", "[4]"},
        });
    // Pre-order: a node's own matches come before those of its children.
    check_cases("[[[1]],[2]]", {{"$..*", "[[[1]],[2],[1],1,2]"}, {"$..[0]", "[[[1]],[1],1,2]"}});
    // Member order is the document's JavaScript order: index keys first.
    check_cases(R"({"b": 1, "2": 2, "1": 3, "a": {"10": 4, "9": 5}})",
                {{"$.*", R"([3,2,1,{"9":5,"10":4}])"}, {"$..*", R"([3,2,1,{"9":5,"10":4},5,4])"}});
}

// null is a value like any other: $.a selects it, @.d == null is false where d is absent while !=
// holds, and a member named "null" is selected by its name.
TEST(JsonPath, Filters) {
    // The document mixes numbers, objects whose b is a string or an object, the plain object o and
    // the string e.
    const char* json = R"({ "a": [3, 5, 1, 2, 4, 6, {"b": "j"}, {"b": "k"}, {"b": {}}, {"b": "kilo"}],
                             "o": {"p": 1, "q": 2, "r": 3, "s": 5, "t": {"u": 6}},
                             "e": "f" })";
    // a is the compact text of the whole array, for the cases that select it entire.
    const char* a = R"([3,5,1,2,4,6,{"b":"j"},{"b":"k"},{"b":{}},{"b":"kilo"}])";
    // A number compared with a string or a container is false, so [?@>3.5] keeps only 5, 4 and 6.
    // match() must cover the whole string while search() finds a part, so only search keeps
    // "kilo". @.b == $.x holds where both sides are absent, selecting the numbers. An object
    // literal is a syntax error at position 12, and a filter on a string selects nothing since it
    // has no children.
    check_cases(json, {
                          {"$.a[?@.b == 'kilo']", R"([{"b":"kilo"}])"},
                          {"$.a[?(@.b == 'kilo')]", R"([{"b":"kilo"}])"},
                          {"$.a[?@>3.5]", "[5,4,6]"},
                          {"$.a[?@.b]", R"([{"b":"j"},{"b":"k"},{"b":{}},{"b":"kilo"}])"},
                          {"$[?@.*]", std::string("[") + a + R"(,{"p":1,"q":2,"r":3,"s":5,"t":{"u":6}}])"},
                          {"$[?@[?@.b]]", std::string("[") + a + "]"},
                          {"$.o[?@<3, ?@<3]", "[1,2,1,2]"},
                          {"$.a[?@<2 || @.b == \"k\"]", R"([1,{"b":"k"}])"},
                          {"$.a[?match(@.b, \"[jk]\")]", R"([{"b":"j"},{"b":"k"}])"},
                          {"$.a[?search(@.b, \"[jk]\")]", R"([{"b":"j"},{"b":"k"},{"b":"kilo"}])"},
                          {"$.o[?@>1 && @<4]", "[2,3]"},
                          {"$.o[?@.u || @.x]", R"([{"u":6}])"},
                          {"$.a[?@.b == $.x]", "[3,5,1,2,4,6]"},
                          {"$.a[?@ == @]", a},
                          {"$.a[?!@.b]", "[3,5,1,2,4,6]"},
                          {"$.a[?!(@.b == 'j' || @.b == 'k') && @.b]", R"([{"b":{}},{"b":"kilo"}])"},
                          {"$.a[?@.b == {}]", "error: unexpected character at position 12"},
                          {"$.a[?@.b != 'j' && @ > 4]", "[5,6]"},
                          {"$.o[?$.e == 'f']", R"([1,2,3,5,{"u":6}])"},
                          {"$.o[?@ == $.o.s]", "[5]"},
                          {"$.e[?@]", "[]"},
                          {"$[?@ == 'f']", R"(["f"])"},
                          {"$.a[?@ > 'a']", "[]"},
                          {"$.a[?@.b > 'j']", R"([{"b":"k"},{"b":"kilo"}])"},
                          {"$.a[?@.b >= 'k' && @.b <= 'kilo']", R"([{"b":"k"},{"b":"kilo"}])"},
                          {"$.o.t[?@ == 6.0]", "[6]"},
                          {"$.o[? @.u\n==\t6 ]", R"([{"u":6}])"},
                          {"$..[?@.u == 6]", R"([{"u":6}])"},
                      });
    // Nothing: an empty singular query equals only another empty one.
    check_cases(R"({"a": null, "b": [null], "c": [{}], "null": 1})", {
                                                                         {"$.a", "[null]"},
                                                                         {"$.a[0]", "[]"},
                                                                         {"$.a.d", "[]"},
                                                                         {"$.b[0]", "[null]"},
                                                                         {"$.b[*]", "[null]"},
                                                                         {"$.b[?@]", "[null]"},
                                                                         {"$.b[?@==null]", "[null]"},
                                                                         {"$.c[?@.d==null]", "[]"},
                                                                         {"$.c[?@.d!=null]", "[{}]"},
                                                                         {"$.null", "[1]"},
                                                                         {"$[?@ == null]", "[null]"},
                                                                     });
}

TEST(JsonPath, Comparisons) {
    // A member value is selected when the comparison holds: both of them, or neither.
    const char* json = R"({"obj": {"x": "y"}, "arr": [2, 3]})";
    // Each row is a filter expression and whether it holds.
    struct Row {
        const char* expression;
        bool holds;
    };
    // Absent operands equal each other and differ from any value. <= and >= hold whenever == does,
    // so two absent queries or two equal containers satisfy them. < and > hold only between two
    // numbers or two strings, so containers, booleans and mixed types never order. value() over
    // two nodes is absent, so it does not equal 2.
    const Row rows[] = {
        {"$.absent1 == $.absent2", true},
        {"$.absent1 <= $.absent2", true},
        {"$.absent == 'g'", false},
        {"$.absent1 != $.absent2", false},
        {"$.absent != 'g'", true},
        {"1 <= 2", true},
        {"1 > 2", false},
        {"13 == '13'", false},
        {"'a' <= 'b'", true},
        {"'a' > 'b'", false},
        {"$.obj == $.arr", false},
        {"$.obj != $.arr", true},
        {"$.obj == $.obj", true},
        {"$.obj != $.obj", false},
        {"$.arr == $.arr", true},
        {"$.arr != $.arr", false},
        {"$.obj == 17", false},
        {"$.obj != 17", true},
        {"$.obj <= $.arr", false},
        {"$.obj < $.arr", false},
        {"$.obj <= $.obj", true},
        {"$.arr <= $.arr", true},
        {"1 <= $.arr", false},
        {"1 >= $.arr", false},
        {"1 > $.arr", false},
        {"1 < $.arr", false},
        {"true <= true", true},
        {"true > true", false},
        {"true == true", true},
        {"false == true", false},
        {"null == null", true},
        {"null == false", false},
        // Numbers by value.
        {"1 == 1.0", true},
        {"1e2 == 100", true},
        {"1E+2 == 100", true},
        {"-0 == 0", true},
        {"0.1e1 == 1", true},
        {"-1 < -0.5", true},
        {"$.arr[0] == 2.0", true},
        {"$.arr[1] > $.arr[0]", true},
        // Strings by code point: U+FF5E comes before U+1F600, although its
        // UTF-16 unit is larger than the surrogate's.
        {"'\\uff5e' < '\\ud83d\\ude00'", true},
        {"'é' > 'z'", true},
        {"'' < 'a'", true},
        {"'ab' > 'a'", true},
        {"$.obj.x == 'y'", true},
        // Deep equality of containers, members in any order.
        {"$.obj == $['obj']", true},
        {"length($.arr) == 2", true},
        {"count($.*) == 2", true},
        {"value($.arr[*]) == 2", false},
        {"value($.arr[0]) == 2", true},
    };
    // The expression never uses @, so it either holds for both members of the root and selects
    // both, or selects neither.
    for (const Row& r : rows)
        EXPECT_EQ(run(std::string("$[?") + r.expression + "]", json), r.holds ? R"([{"x":"y"},[2,3]])" : "[]")
            << r.expression;
    // Deep equality compares whole arrays and objects; an array literal is not allowed and fails
    // at position 10.
    check_cases(R"([[1, {"a": [true, null]}], {"b": 1, "a": [2]}, 1])",
                {
                    {"$[?@ == $[0]]", R"([[1,{"a":[true,null]}]])"},
                    {"$[?@ == $[1]]", R"([{"b":1,"a":[2]}])"},
                    {"$[?@.a == [2]]", "error: unexpected character at position 10"},
                });
    // Objects are equal with their members in a different order and numbers equal by value, so 2.0
    // matches 2 and 1.0 matches 1.
    check_cases(R"([{"b": 1, "a": [2.0]}, {"a": [2], "b": 1.0}])",
                {{"$[?@ == $[0]]", R"([{"b":1,"a":[2.0]},{"a":[2],"b":1.0}])"}});
}

TEST(JsonPath, Functions) {
    // length() counts the characters of a string (two for "é😀"), the elements of an array and the
    // members of an object, and gives nothing for a number or boolean. Nothing != 2 holds and
    // nothing == nothing holds, but nothing == 1 does not, so length of a length selects no
    // element.
    check_cases(
        R"(["ab", "abc", [1, 2], {"a": 1, "b": 2, "c": 3}, 5, "é😀", true])",
        {
            {"$[?length(@) < 3]", R"(["ab",[1,2],"é😀"])"},
            {"$[?length(@) == 3]", R"(["abc",{"a":1,"b":2,"c":3}])"},
            {"$[?length(@) != 2]", R"(["abc",{"a":1,"b":2,"c":3},5,true])"},
            {"$[?length(@.absent) == length(@.other)]", R"(["ab","abc",[1,2],{"a":1,"b":2,"c":3},5,"é😀",true])"},
            {"$[?length('abcd') == 4]", R"(["ab","abc",[1,2],{"a":1,"b":2,"c":3},5,"é😀",true])"},
            {"$[?length(length(@)) == 1]", "[]"},
        });
    // count() counts the nodes a query yields: @.* gives the children, @..* all descendants (four
    // for the last element: the object, the array and two numbers), and @ alone is always one.
    check_cases(R"([{"a": 1}, {"a": 1, "b": 2}, [3], [], {"c": {"d": [4, 5]}}])",
                {
                    {"$[?count(@.*) == 1]", R"([{"a":1},[3],{"c":{"d":[4,5]}}])"},
                    {"$[?count(@..*) == 4]", R"([{"c":{"d":[4,5]}}])"},
                    {"$[?count(@) == 1]", R"([{"a":1},{"a":1,"b":2},[3],[],{"c":{"d":[4,5]}}])"},
                    {"$[?count(@.a) == 0]", R"([[3],[],{"c":{"d":[4,5]}}])"},
                    {"$[?count($[*]) == 5]", R"([{"a":1},{"a":1,"b":2},[3],[],{"c":{"d":[4,5]}}])"},
                });
    // value() gives the single node of its query and nothing otherwise. The third object has two
    // color nodes below it, so value(@..color) is nothing and it is not selected; its own color is
    // red, so != 'red' skips it too.
    check_cases(
        R"([{"color": "red"}, {"x": {"color": "red"}}, {"color": "red", "y": {"color": "red"}}, {"color": "blue"}])",
        {
            {"$[?value(@..color) == \"red\"]", R"([{"color":"red"},{"x":{"color":"red"}}])"},
            {"$[?value(@.color) != 'red']", R"([{"x":{"color":"red"}},{"color":"blue"}])"},
        });
}

TEST(JsonPath, RegularExpressions) {
    struct Row {
        const char* pattern;  // as a JSONPath string literal body
        const char* subjects;
        const char* matched;   // by match()
        const char* searched;  // by search()
    };
    // Each backslash in a pattern is doubled twice, for C++ and for the JSONPath string, so
    // "\\\\d" reaches the engine as \d. Dot matches any one character except \n and \r, counting
    // the emoji as one, and a non-string subject never matches. A pattern the engine refuses makes
    // both match and search false.
    const Row rows[] = {
        {"a.c", R"(["abc", "xabc", "abcx", "a\nc", "a\rc", "a😀c", 1])", R"(["abc","a😀c"])",
         R"(["abc","xabc","abcx","a😀c"])"},
        // "^" and "$" are plain characters, not anchors.
        {"a^b$", R"(["a^b$", "ab"])", R"(["a^b$"])", R"(["a^b$"])"},
        {"^a", R"(["^a", "a", "ba"])", R"(["^a"])", R"(["^a"])"},
        {"\\\\p{Lu}+", R"(["ABC", "AbC", "ÉÀ", ""])", R"(["ABC","ÉÀ"])", R"(["ABC","AbC","ÉÀ"])"},
        {"\\\\P{L}", R"(["1", "a", "-"])", R"(["1","-"])", R"(["1","-"])"},
        {"[\\\\p{Nd}x-z]+", R"(["1y", "a", "٣"])", R"(["1y","٣"])", R"(["1y","٣"])"},
        {"a{2,3}", R"(["a", "aa", "aaa", "aaaa"])", R"(["aa","aaa"])", R"(["aa","aaa","aaaa"])"},
        {"a{2}", R"(["a", "aa", "aaa"])", R"(["aa"])", R"(["aa","aaa"])"},
        {"a{2,}", R"(["a", "aa", "aaa"])", R"(["aa","aaa"])", R"(["aa","aaa"])"},
        {"[.]", R"([".", "x"])", R"(["."])", R"(["."])"},
        {"[^a]", R"(["\n", "a", "😀"])", R"(["\n","😀"])", R"(["\n","😀"])"},
        {"[-a]+", R"(["-a-", "b"])", R"(["-a-"])", R"(["-a-"])"},
        {"[a-]+", R"(["-a-", "b"])", R"(["-a-"])", R"(["-a-"])"},
        {"[&&a]", R"(["&", "a"])", R"(["&","a"])", R"(["&","a"])"},
        {"\\\\.\\\\*\\\\n", R"([".*\n", "x"])", R"([".*\n"])", R"([".*\n"])"},
        {"(ab|c)*d?", R"(["ababc", "abd", "", "x"])", R"(["ababc","abd",""])", R"(["ababc","abd","","x"])"},
        {"", R"(["", "a"])", R"([""])", R"(["","a"])"},
        {"a|", R"(["", "a", "b"])", R"(["","a"])", R"(["","a","b"])"},
        {"#a", R"(["#a"])", R"(["#a"])", R"(["#a"])"},
        // Not I-Regexp: no match at all, so negation selects.
        {"\\\\d", R"(["1"])", "[]", "[]"},
        {"a*?", R"(["a"])", "[]", "[]"},
        {"a**", R"(["a"])", "[]", "[]"},
        {"(?:a)", R"(["a"])", "[]", "[]"},
        {"(a", R"(["a"])", "[]", "[]"},
        {"a)", R"(["a"])", "[]", "[]"},
        {"[]", R"(["a"])", "[]", "[]"},
        {"[a-b-c]", R"(["a"])", "[]", "[]"},
        {"[z-a]", R"(["a"])", "[]", "[]"},
        {"a{3,2}", R"(["aa"])", "[]", "[]"},
        {"{1}", R"(["a"])", "[]", "[]"},
        {"a{1000000}", R"(["a"])", "[]", "[]"},
        {"\\\\p{Xx}", R"(["a"])", "[]", "[]"},
        {"\\\\p{Cs}", R"(["a"])", "[]", "[]"},
        {"]", R"(["]"])", "[]", "[]"},
        // Backtracking that would take ages ends at the step limit as no match.
        {"(a|aa)*", R"(["aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab", "aaaa"])", R"(["aaaa"])",
         R"(["aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab","aaaa"])"},
        {"(x+x+)+y", R"(["xxxxxxxxxxxxxxxxxxxxxxxxxxxxxyx", "xxy"])", R"(["xxy"])",
         R"(["xxxxxxxxxxxxxxxxxxxxxxxxxxxxxyx","xxy"])"},
    };
    for (const Row& r : rows) {
        // match() must cover the whole subject and search() any part of it, which is why the two
        // columns differ.
        EXPECT_EQ(run(std::string("$[?match(@, '") + r.pattern + "')]", r.subjects), r.matched) << r.pattern;
        EXPECT_EQ(run(std::string("$[?search(@, '") + r.pattern + "')]", r.subjects), r.searched) << r.pattern;
    }
    // Each search that runs out of steps costs its step budget: a pattern
    // like that over many texts ends the evaluation instead of freezing it.
    std::string hopeless = "[";
    // Sixty subjects of 40 a's followed by b, each hopeless for match; the step budgets they use
    // add up past the evaluation limit.
    for (int i = 0; i < 60; ++i) hopeless += std::string(i ? "," : "") + "\"" + std::string(40, 'a') + "b\"";
    hopeless += "]";
    // Spending the evaluation budget ends the run with an error rather than an empty list.
    EXPECT_EQ(run("$[?match(@, '(a|aa)*')]", hopeless), "error: evaluation limit exceeded");
    // Patterns from the document, invalid ones included.
    check_cases(
        R"([{"s": "abc", "p": "a.c"}, {"s": "abc", "p": "x"}, {"s": "abc", "p": "("}, {"s": "abc", "p": 1}, {"s": "abc", "p": "a.c"}])",
        {
            {"$[?match(@.s, @.p)]", R"([{"s":"abc","p":"a.c"},{"s":"abc","p":"a.c"}])"},
            {"$[?!search(@.s, @.p)]", R"([{"s":"abc","p":"x"},{"s":"abc","p":"("},{"s":"abc","p":1}])"},
        });
    // A non-string pattern or subject makes the function false.
    check_cases(R"(["a", "("])",
                {{"$[?!match(@, '(')]", R"(["a","("])"}, {"$[?match(@, 1)]", "[]"}, {"$[?match(1, 'a')]", "[]"}});
}

// The bounds of regular expressions: patterns past 4,096 bytes or with
// repeats the engine cannot bound are invalid, a text that is not UTF-8
// matches nothing, and a search that its bounds end is false and paid for,
// so that many of them end the evaluation.
TEST(JsonPath, RegularExpressionBounds) {
    // Patterns of 4,096 and 4,097 bytes that both match the text.
    const std::string text(4095, 'a');
    // 4,094 a's then "a?" is 4,096 bytes and matches the 4,095-byte text; too_long adds one more
    // a, 4,097 bytes, and would match too, so only its length makes it fail.
    const std::string longest = std::string(jsonpath_max_pattern_bytes - 2, 'a') + "a?";
    const std::string too_long = "a" + longest;
    const std::string json =
        "[\"" + text + "\", {\"s\": \"" + text + "\", \"p\": \"" + longest + "\", \"q\": \"" + too_long + "\"}]";
    const std::string matched = "[\"" + text + "\"]";
    EXPECT_EQ(run("$[?match(@, '" + longest + "')]", json), matched);
    EXPECT_EQ(run("$[?search(@, '" + too_long + "')]", json), "[]");
    // Negating the refused pattern selects every element; only the start is compared since the
    // output is long.
    EXPECT_EQ(run("$[?!match(@, '" + too_long + "')]", json).substr(0, 10), matched.substr(0, 10));
    // The 4,096-byte pattern taken from the p member is accepted like a literal one.
    EXPECT_EQ(run("$[?match(@.s, @.p)]", json).substr(0, 7), "[{\"s\":\"");
    // The q member holds the 4,097-byte pattern, so searching with it is false.
    EXPECT_EQ(run("$[?search(@.s, @.q)]", json), "[]");
    // Counted repeats past what the engine can bound are invalid too.
    EXPECT_EQ(run("$[?match(@, 'a{10000}') || search(@, 'a{1001}')]", json), "[]");
    EXPECT_EQ(run("$[?search(@, 'a{1000}')]", json), matched);

    // Not UTF-8 (only a document built directly can hold such a text).
    JsonDocument doc;
    JsonBuilder b(doc);
    b.begin_array();
    // The first string is not valid UTF-8, so neither function matches it: search for "a" keeps
    // only "ab", and the negated match keeps only the bad string.
    b.string("a\xff");
    b.string("ab");
    b.end_array();
    doc.set_root(b.finish());
    EXPECT_EQ(run("$[?search(@, 'a')]", doc.root()), "[\"ab\"]");
    EXPECT_EQ(run("$[?!match(@, 'a.')]", doc.root()), "[\"a\xff\"]");

    // Each search of a counted repeat over 200,000 characters runs until
    // its time is up; twenty of them spend the budget.
    JsonDocument many;
    JsonBuilder m(many);
    // Twenty strings of 200,000 a's, none of which contains b.
    const std::string as(200'000, 'a');
    m.begin_array();
    for (int i = 0; i < 20; ++i) m.string(as);
    m.end_array();
    many.set_root(m.finish());
    // The spent time budgets exceed the evaluation limit and end the run with an error.
    EXPECT_EQ(run("$[?search(@, 'a{1000}b')]", many.root()), "error: evaluation limit exceeded");
}

// A greedy loop over a string longer than the engine's default stack has the
// stack it needs.
TEST(JsonPath, GreedyLoopOverALongString) {
#if defined(__SANITIZE_ADDRESS__)
    // Each search touches tens of megabytes of fresh stack; under the
    // sanitizer on a loaded machine that can take the evaluation's whole time.
    GTEST_SKIP() << "too slow under AddressSanitizer for the evaluation's time";
#endif
    // The subject is 1,100,001 characters, so the result text is it plus two quotes and two
    // brackets, 1,100,005 bytes; both calls must select it.
    const std::string xas = "x" + std::string(1'100'000, 'a');
    JsonDocument longer;
    JsonBuilder l(longer);
    l.begin_array();
    l.string(xas);
    l.end_array();
    longer.set_root(l.finish());
    EXPECT_EQ(run("$[?match(@, 'xa.*')]", longer.root()).size(), 1'100'005u);
    EXPECT_EQ(run("$[?search(@, 'a.*')]", longer.root()).size(), 1'100'005u);
}

TEST(JsonPath, WellTypedness) {
    struct Row {
        const char* path;
        const char* error;  // "parsed" when well-typed
    };
    // Positions are byte offsets where the offending part starts: the filter body begins at 3,
    // after "$[?", and a first argument at 9 or 10. match() and search() are logical and cannot be
    // compared; length(), count() and value() give values and cannot stand alone, nor can
    // literals. count() needs a query, length() a singular query or a value. Comparison operands
    // must be singular queries, whose brackets allow no blanks, and a comparison cannot be chained
    // or negated without parentheses.
    const Row rows[] = {
        {"$[?length(@) < 3]", "parsed"},
        {"$[?length(@.*) < 3]", "expected a singular query at position 10"},
        {"$[?count(@.*) == 1]", "parsed"},
        {"$[?count(1) == 1]", "expected a query at position 9"},
        {"$[?count(@.a) == 1]", "parsed"},
        {"$[?match(@.timezone, 'Europe/.*')]", "parsed"},
        {"$[?match(@.timezone, 'Europe/.*') == true]", "expected a value at position 3"},
        {"$[?value(@..color) == \"red\"]", "parsed"},
        {"$[?value(@..color)]", "expected a logical expression at position 3"},
        {"$[?length(@)]", "expected a logical expression at position 3"},
        {"$[?!length(@)]", "expected a logical expression at position 4"},
        {"$[?true]", "expected a logical expression at position 3"},
        {"$[?'a']", "expected a logical expression at position 3"},
        {"$[?1 && @.a]", "expected a logical expression at position 3"},
        {"$[?!true]", "expected a logical expression at position 4"},
        {"$[?@.a == 1 || 2]", "expected a logical expression at position 15"},
        {"$[?@]", "parsed"},
        {"$[?$]", "parsed"},
        {"$[?@.* && $..x]", "parsed"},
        {"$[?@.* == 1]", "expected a singular query at position 3"},
        {"$[?@..a == 1]", "expected a singular query at position 3"},
        {"$[?@['a','b'] == 1]", "expected a singular query at position 3"},
        {"$[?@[0:1] == 1]", "expected a singular query at position 3"},
        {"$[?1 == $[*]]", "expected a singular query at position 8"},
        {"$[?@['a'][-1].b == $.c[0]]", "parsed"},
        {"$[?@ == $]", "parsed"},
        {"$[?1 == 1]", "parsed"},
        // Singular queries have no blanks inside their brackets; other queries may.
        {"$[?@[ 'a' ] == 1]", "unexpected character at position 5"},
        {"$[?@['a' ] == 1]", "unexpected character at position 8"},
        {"$[?@[ 'a' ]]", "parsed"},
        {"$[?@ .a == 1]", "parsed"},
        {"$[?length(@, @) == 1]", "wrong number of arguments at position 3"},
        {"$[?count() == 1]", "wrong number of arguments at position 3"},
        {"$[?match(@) ]", "wrong number of arguments at position 3"},
        {"$[?foo(@)]", "unknown function at position 3"},
        {"$[?Length(@) == 1]", "unexpected character at position 3"},
        {"$[?length (@) == 1]", "unexpected character at position 3"},
        {"$[?length(@.a == 1) == 1]", "expected a value at position 10"},
        {"$[?length((@.a)) == 1]", "expected a value at position 10"},
        {"$[?length(match(@, 'a')) == 1]", "expected a value at position 10"},
        {"$[?count(value(@.a)) == 1]", "expected a query at position 9"},
        {"$[?length(value(@..x)) == 1]", "parsed"},
        {"$[?count(@..x) > length('ab')]", "parsed"},
        {"$[?match(length(@), value(@.*))]", "parsed"},
        {"$[?search( @.a , 'b' )]", "parsed"},
        {"$[?!match(@, 'a')]", "parsed"},
        {"$[?@.a == 1 == 2]", "expected ']' at position 12"},
        {"$[?(@.a) == 1]", "expected ']' at position 9"},
        {"$[?!@.a == 1]", "expected ']' at position 8"},
        {"$[?!!@.a]", "unexpected character at position 4"},
        {"$[?! @.a]", "parsed"},
        {"$[?!(!@.a)]", "parsed"},
    };
    // Each row expects either "parsed" or the full error text with its position.
    for (const Row& r : rows) EXPECT_EQ(parse_error(r.path), r.error) << r.path;
}

TEST(JsonPath, SyntaxErrors) {
    struct Row {
        std::string path;
        const char* error;  // "parsed" when valid
    };
    // The query must start with $ at byte 0 and may not end in blanks; blanks may precede a
    // segment but not follow a dot. A single-quoted string may escape ' but not ", and a
    // double-quoted one the reverse. Raw control characters are refused while DEL is accepted.
    // Filter numbers follow the JSON grammar, so .5, +1 and 1. fail.
    const Row rows[] = {
        {"", "expected '$' at position 0"},
        {"@", "expected '$' at position 0"},
        {" $", "expected '$' at position 0"},
        {"$ ", "unexpected character at position 1"},
        {"$.a ", "unexpected character at position 3"},
        {"$", "parsed"},
        {"$ .a", "parsed"},
        {"$\n[0]", "parsed"},
        {"$.", "expected member name at position 2"},
        {"$. a", "expected member name at position 2"},
        {"$.. a", "expected member name at position 3"},
        {"$..", "expected member name at position 3"},
        {"$...a", "expected member name at position 3"},
        {"$.1a", "expected member name at position 2"},
        {"$.a-b", "unexpected character at position 3"},
        {"$.a.b]", "unexpected character at position 5"},
        {"$.'a'", "expected member name at position 2"},
        {"$a", "unexpected character at position 1"},
        {"$[", "expected selector at position 2"},
        {"$[]", "expected selector at position 2"},
        {"$[0", "expected ']' at position 3"},
        {"$[0,]", "expected selector at position 4"},
        {"$[0 1]", "expected ']' at position 4"},
        {"$['a'", "expected ']' at position 5"},
        {"$['a", "unterminated string at position 2"},
        {"$['a\\", "unterminated string at position 2"},
        {"$[0]a", "unexpected character at position 4"},
        {"$[ 0 , 'a' , * ]", "parsed"},
        {"$[ ?@ ]", "parsed"},
        // Integers: no leading zeros, no "-0", within +-(2^53 - 1).
        {"$[01]", "invalid integer at position 2"},
        {"$[00]", "invalid integer at position 2"},
        {"$[-0]", "invalid integer at position 2"},
        {"$[-01]", "invalid integer at position 2"},
        {"$[-]", "invalid integer at position 2"},
        {"$[+1]", "expected selector at position 2"},
        {"$[1.0]", "expected ']' at position 3"},
        {"$[9007199254740992]", "integer out of range at position 2"},
        {"$[-9007199254740992]", "integer out of range at position 2"},
        {"$[99999999999999999999999]", "integer out of range at position 2"},
        {"$[1:2:01]", "invalid integer at position 6"},
        {"$[-0:]", "invalid integer at position 2"},
        {"$[:9007199254740992]", "integer out of range at position 3"},
        {"$[1:2:3:4]", "expected ']' at position 7"},
        // Strings and their escapes.
        {"$['\\a']", "invalid escape at position 3"},
        {"$[\"\\'\"]", "invalid escape at position 3"},
        {"$['\\\"']", "invalid escape at position 3"},
        {"$['\"']", "parsed"},
        {"$[\"'\"]", "parsed"},
        {"$['\\b\\f\\n\\r\\t\\/\\\\']", "parsed"},
        {"$['\\u12']", "invalid escape at position 3"},
        {"$['\\u12G4']", "invalid escape at position 3"},
        {"$['\\u+123']", "invalid escape at position 3"},
        {"$['\\uD800']", "unpaired surrogate at position 3"},
        {"$['\\uDC00']", "unpaired surrogate at position 3"},
        {"$['\\uD83D\\u0041']", "unpaired surrogate at position 3"},
        {"$['\\uD83D\\uZZZZ']", "invalid escape at position 9"},
        {"$['\\ud83d\\ude00']", "parsed"},
        {"$['a\tb']", "control character in string at position 4"},
        {"$['a\x7f"
         "b']",
         "parsed"},
        {"$['\xff']", "invalid UTF-8 at position 3"},
        {"$.\xed\xa0\x80", "invalid UTF-8 at position 2"},
        // Filters.
        {"$[?", "unexpected end of query at position 3"},
        {"$[?]", "unexpected character at position 3"},
        {"$[?@.a==1", "expected ']' at position 9"},
        {"$[?(@.a]", "expected ')' at position 7"},
        {"$[?@.a = 1]", "expected ']' at position 7"},
        {"$[?@.a === 1]", "unexpected character at position 9"},
        {"$[?@.a <> 1]", "unexpected character at position 8"},
        {"$[?@.a & @.b]", "expected ']' at position 7"},
        {"$[?@.a == 01]", "invalid number at position 10"},
        {"$[?@.a == 1.]", "invalid number at position 10"},
        {"$[?@.a == 1.e1]", "invalid number at position 10"},
        {"$[?@.a == 1e]", "invalid number at position 10"},
        {"$[?@.a == -]", "invalid number at position 10"},
        {"$[?@.a == .5]", "unexpected character at position 10"},
        {"$[?@.a == +1]", "unexpected character at position 10"},
        {"$[?@.a == -0.0e-5]", "parsed"},
        {"$[?@.a == 1E+3]", "parsed"},
        {"$[?@.a == True]", "unexpected character at position 10"},
        {"$[?@.a == nil]", "unexpected character at position 10"},
        {"$[?@.a == truex]", "unexpected character at position 10"},
        {"$[?@.a==1&&@.b==2||!@.c]", "parsed"},
        {"$[?(@.a)||(@.b)]", "parsed"},
        {"$[?@.a == 'x\\q']", "invalid escape at position 12"},
    };
    // Each row expects either "parsed" or the full error text with its position.
    for (const Row& r : rows) EXPECT_EQ(parse_error(r.path), r.error) << r.path;
}

TEST(JsonPath, NestingIsBounded) {
    // parens(n) wraps @ in n pairs of parentheses inside one filter.
    auto parens = [](std::size_t n) { return "$[?" + std::string(n, '(') + "@" + std::string(n, ')') + "]"; };
    // One level below kJsonPathMaxNesting parses; reaching it is refused with a position inside
    // the query.
    EXPECT_EQ(parse_error(parens(kJsonPathMaxNesting - 1)), "parsed");
    EXPECT_EQ(parse_error(parens(kJsonPathMaxNesting)), "nesting too deep at position 67");
    // filters(n) nests n filters, each on the current node.
    auto filters = [](std::size_t n) {
        std::string s = "$";
        for (std::size_t i = 0; i < n; ++i) s += "[?@";
        return s + std::string(n, ']');
    };
    // Nested filters are allowed up to kJsonPathMaxNesting itself, one level more than
    // parentheses.
    EXPECT_EQ(parse_error(filters(kJsonPathMaxNesting)), "parsed");
    EXPECT_EQ(parse_error(filters(kJsonPathMaxNesting + 1)), "nesting too deep at position 195");
    // calls(n) nests n length() calls and compares the result, so the expression is well typed;
    // kJsonPathMaxNesting - 1 calls parse and one more is refused.
    auto calls = [](std::size_t n) {
        std::string s = "$[?";
        for (std::size_t i = 0; i < n; ++i) s += "length(";
        return s + "@" + std::string(n, ')') + " == 1]";
    };
    EXPECT_EQ(parse_error(calls(kJsonPathMaxNesting - 1)), "parsed");
    // Only the start of the message is checked, since the position is not pinned here.
    EXPECT_EQ(parse_error(calls(kJsonPathMaxNesting)).substr(0, 16), "nesting too deep");
    // A hostile query is refused, not a stack overflow.
    EXPECT_EQ(parse_error("$[?" + std::string(60'000, '(')).substr(0, 16), "nesting too deep");
    // Negation cannot repeat without parentheses, so a run of "!" fails at the second one instead
    // of nesting.
    EXPECT_EQ(parse_error("$[?!" + std::string(60'000, '!')), "unexpected character at position 4");
    // Long flat chains are loops, not nesting.
    std::string chain = "$[?@.a";
    // 9,000 operators at one level, alternating || and &&; every operand tests @.a, so only the
    // object with a is selected.
    for (int i = 0; i < 9'000; ++i) chain += i % 2 ? " && @.a" : " || @.a";
    EXPECT_EQ(run(chain + "]", R"([{"a": 1}, {}])"), R"([{"a":1}])");
}

// A query of megabytes (a union of millions of indices took 800 MB to hold)
// is refused before it is read.
TEST(JsonPath, LongQueriesAreRefused) {
    // union_of(bytes) builds "$[0,0,...]" padded with blanks so its length is exactly bytes: for
    // 10 it adds ",0" three times to reach 9 bytes and then the closing bracket.
    auto union_of = [](std::size_t bytes) {
        std::string q = "$[0";
        while (q.size() + 3 <= bytes) q += ",0";
        q += std::string(bytes - 1 - q.size(), ' ') + "]";
        return q;
    };
    // The query of exactly kJsonPathMaxQueryBytes bytes, the longest accepted.
    const std::string longest = union_of(kJsonPathMaxQueryBytes);
    ASSERT_EQ(longest.size(), kJsonPathMaxQueryBytes);
    // The longest allowed query parses and evaluates, each 0 selecting the 7 again.
    EXPECT_EQ(run(longest, "[7]").substr(0, 8), "[7,7,7,7");
    auto refused = parse_jsonpath(union_of(kJsonPathMaxQueryBytes + 1));
    ASSERT_FALSE(refused);
    // A refused length is a TooLong error at position 0, and its display text carries no position.
    EXPECT_EQ(refused.error(), (JsonPathError{JsonPathErrorKind::TooLong, "query too long", 0}));
    EXPECT_EQ(refused.error().display_text(), "query too long");
    // A ten-million-digit index is reported as too long, not as an integer out of range.
    EXPECT_EQ(parse_error("$[" + std::string(10'000'000, '0') + "]"), "query too long");
}

TEST(JsonPath, MatchesPointIntoTheDocument) {
    auto doc = parse_json(R"({"a": [1, {"b": 2}], "c": "d"})");
    ASSERT_TRUE(doc);
    auto query = parse_jsonpath("$..b");
    ASSERT_TRUE(query);
    auto nodes = evaluate_jsonpath(*query, doc->root());
    ASSERT_TRUE(nodes);
    ASSERT_EQ(nodes->size(), 1u);
    // Matches are addresses inside the document: the node found for $..b is the very value reached
    // through find and items.
    EXPECT_EQ((*nodes)[0], doc->root().find("a")->items()[1].find("b"));
    auto root = evaluate_jsonpath(*parse_jsonpath("$"), doc->root());
    ASSERT_TRUE(root);
    // $ yields the address of the root itself.
    EXPECT_EQ((*root)[0], &doc->root());
    // One parsed query serves any number of documents.
    auto other = parse_json(R"({"a": {"b": 3}})");
    ASSERT_TRUE(other);
    EXPECT_EQ(run("$..b", other->root()), "[3]");
    // The same parsed query runs over the other document and finds its one b.
    auto again = evaluate_jsonpath(*query, other->root());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->size(), 1u);
}

TEST(JsonPath, Limits) {
    // wide has kJsonPathMaxNodes + 1 elements, one more than a result may hold.
    std::string wide = "[0";
    for (std::size_t i = 1; i <= kJsonPathMaxNodes; ++i) wide += ",0";
    wide += "]";
    auto doc = parse_json(wide);
    ASSERT_TRUE(doc);
    // The child wildcard and the descendants both produce kJsonPathMaxNodes + 1 nodes and fail.
    EXPECT_EQ(run("$[*]", doc->root()), "error: result limit exceeded");
    EXPECT_EQ(run("$..*", doc->root()), "error: result limit exceeded");
    // $[1:] yields exactly kJsonPathMaxNodes nodes and succeeds, so a result of the limit's size
    // is allowed.
    auto exactly = evaluate_jsonpath(*parse_jsonpath("$[1:]"), doc->root());
    ASSERT_TRUE(exactly);
    EXPECT_EQ(exactly->size(), kJsonPathMaxNodes);
    // Intermediate nodelists count too, even when the result is small.
    EXPECT_EQ(run("$[*][0]", doc->root()), "error: result limit exceeded");
    // A subquery inside a filter counts too, even though its result only feeds count().
    EXPECT_EQ(run("$[?count($[*]) > 0][0]", doc->root()), "error: result limit exceeded");
    EXPECT_EQ(run("$[0]", doc->root()), "[0]");
    auto limit = evaluate_jsonpath(*parse_jsonpath("$[*]"), doc->root());
    ASSERT_FALSE(limit);
    // The limit error carries position 0.
    EXPECT_EQ(limit.error(), (JsonPathError{JsonPathErrorKind::ResultLimit, "result limit exceeded", 0}));

    // A deep document is walked without recursion.
    JsonDocument deep = deep_arrays(100'000);
    // $..* over 100,000 nested arrays returns the 99,999 arrays below the root and the 0.
    auto all = evaluate_jsonpath(*parse_jsonpath("$..*"), deep.root());
    ASSERT_TRUE(all);
    EXPECT_EQ(all->size(), 100'000u);
    // Pre-order puts the innermost 0 last.
    EXPECT_TRUE((*all)[99'999]->is_number());
    EXPECT_EQ(run("$..[?@ == 0]", deep.root()), "[0]");
    // Below the root's only element lie 99,998 arrays and the 0, 99,999 nodes.
    auto outer = evaluate_jsonpath(*parse_jsonpath("$[?count(@..*) == 99999]"), deep.root());
    ASSERT_TRUE(outer);
    ASSERT_EQ(outer->size(), 1u);
    // The one selected node is the root's first element itself.
    EXPECT_EQ((*outer)[0], &deep.root().items()[0]);

    // Work that grows with the square of the depth runs out of visits, in
    // subqueries and in deep equality alike.
    JsonDocument chain = deep_arrays(11'000);
    // At 11,000 levels, counting descendants at every node visits about 11,000 * 11,000 / 2, some
    // 60 million nodes, and runs past the evaluation budget.
    auto budget = evaluate_jsonpath(*parse_jsonpath("$..[?count(@..*) >= 0]"), chain.root());
    ASSERT_FALSE(budget);
    EXPECT_EQ(budget.error().display_text(), "evaluation limit exceeded");
    EXPECT_EQ(budget.error().kind, JsonPathErrorKind::EvaluationLimit);
    // Comparing every node with the root deep-compares a whole chain each time, the same square
    // growth.
    EXPECT_EQ(run("$..[?@ == $]", chain.root()), "error: evaluation limit exceeded");
}

// Objects whose keys are the 1,000-byte views of one text at offsets 0 to
// count - 1, in order or reversed. The text is 1,000 times "n" and then
// letters drawn at random: the first thousand keys all start with "n" and
// share long prefixes, the others are random.
std::string_view long_keys_text(JsonDocument& doc) {
    // The text is 5,000 bytes: 1,000 n's and then 4,000 pseudorandom letters.
    std::string text(1000, 'n');
    std::uint32_t state = 1;
    for (int i = 0; i < 4000; ++i) {
        // A linear congruential step from a fixed state, so the letters are the same on every run.
        state = state * 1664525u + 1013904223u;
        // The top byte of the state, taken modulo 26, picks a lowercase letter.
        text += static_cast<char>('a' + (state >> 24) % 26);
    }
    // adopt_text moves the text into the document and returns a view over the stored text, which
    // the keys borrow.
    return doc.adopt_text(std::move(text));
}

JsonValue long_keys_object(JsonBuilder& b, std::string_view text, std::size_t count, bool reversed) {
    b.begin_object();
    for (std::size_t i = 0; i < count; ++i) {
        // Offsets run to count - 1 at most, 2,999 for 3,000 keys, so each 1,000-byte view fits
        // inside the 5,000-byte text.
        b.key(text.substr(reversed ? count - 1 - i : i, 1000));
        b.number("0");
    }
    b.end_object();
    return b.finish();
}

// Work grows with members passed over and bytes compared, not with nodes:
// it is charged as such, so such queries end with the budget instead of
// running for seconds.
TEST(JsonPath, BudgetCountsMembersAndBytes) {
    JsonDocument doc;
    const std::string_view keys = long_keys_text(doc);

    // A long name looked up in 10,000 objects (one object, many times) of
    // 1,000 members of its length and first byte.
    JsonBuilder wide(doc);
    // 1,000 members whose keys all start with n; the key at offset i opens with 1,000 - i n's.
    const JsonValue object = long_keys_object(wide, keys, 1000, false);
    ASSERT_EQ(object.size(), 1000u);
    JsonBuilder array(doc);
    array.begin_array();
    // Ten thousand elements, each this object.
    for (int i = 0; i < 10'000; ++i) array.value(object);
    array.end_array();
    const JsonValue objects = array.finish();
    // absent has the length and first byte of every key and opens with 999 n's, so a bytewise
    // compare with the key at offset i passes min(999, 1,000 - i) bytes before differing: about
    // 500,000 bytes per object and five billion over 10,000 objects.
    const std::string absent = std::string(999, 'n') + "!";
    // Looking the absent name up in every element ends in the evaluation limit.
    EXPECT_EQ(run("$[?@['" + absent + "']]", objects), "error: evaluation limit exceeded");
    // One lookup of a present long key, the one at offset 999, stays inside the budget.
    EXPECT_EQ(run("$[0]['" + std::string(keys.substr(999, 1000)) + "']", objects), "[0]");

    // Deep equality of two objects of 3,000 such keys in opposite orders.
    JsonBuilder forward_builder(doc), backward_builder(doc);
    const JsonValue forward = long_keys_object(forward_builder, keys, 3000, false);
    const JsonValue backward = long_keys_object(backward_builder, keys, 3000, true);
    ASSERT_EQ(forward.size(), 3000u);
    // The first key of backward is the last of forward, so matching members by key means searching
    // through the other object.
    ASSERT_EQ(backward.members()[0].key, forward.members()[2999].key);
    JsonBuilder pair(doc);
    pair.begin_array();
    pair.value(forward);
    pair.value(backward);
    pair.end_array();
    // The filter compares each element with $[0]; the reversed object makes that comparison costly
    // enough to end the run, and only the start of the text is checked.
    EXPECT_EQ(run("$[?@ == $[0]]", pair.finish()).substr(0, 40), "error: evaluation limit exceeded");
    // The same object twice compares in one pass.
    JsonBuilder same(doc);
    same.begin_array();
    same.value(forward);
    same.value(forward);
    same.end_array();
    const JsonValue twice = same.finish();
    auto equal = evaluate_jsonpath(*parse_jsonpath("$[?@ == $[1]]"), twice);
    ASSERT_TRUE(equal) << equal.error().display_text();
    // Both elements are the same object, so both equal $[1] and are selected.
    EXPECT_EQ(equal->size(), 2u);
}

TEST(JsonPath, ExpressionsWithoutCurrentNodeRunOnce) {
    // Looking the last of 100,000 members up, or measuring a long string, for
    // each of 100,000 elements would spend the budget many times over.
    std::string json = R"({"big": {)";
    // 100,000 members named k0 through k99999, each 0.
    for (int i = 0; i < 100'000; ++i) json += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":0";
    // s is a million-character string, and arr holds 100,000 zeros.
    json += R"(}, "s": ")" + std::string(1'000'000, 'x') + R"(", "arr": [0)";
    for (int i = 1; i < 100'000; ++i) json += ",0";
    json += "]}";
    auto doc = parse_json(json);
    ASSERT_TRUE(doc);
    // $.big.zzz does not depend on @, so one failed lookup decides all 100,000 elements and
    // nothing is selected.
    EXPECT_EQ(run("$.arr[?$.big.zzz]", doc->root()), "[]");
    // length($.s) and $.big.k99999 are evaluated once; each element is 0 and equals the looked-up
    // 0, so all are selected.
    auto all = evaluate_jsonpath(*parse_jsonpath("$.arr[?length($.s) == 1000000 && $.big.k99999 == @]"), doc->root());
    ASSERT_TRUE(all) << all.error().display_text();
    EXPECT_EQ(all->size(), 100'000u);
}

TEST(JsonPath, ErrorDisplayText) {
    // A syntax error appends " at position" and its offset to the message.
    EXPECT_EQ((JsonPathError{JsonPathErrorKind::Syntax, "expected ']'", 7}).display_text(),
              "expected ']' at position 7");
    // A limit error shows the message alone.
    EXPECT_EQ((JsonPathError{JsonPathErrorKind::EvaluationLimit, "evaluation limit exceeded", 0}).display_text(),
              "evaluation limit exceeded");
}
