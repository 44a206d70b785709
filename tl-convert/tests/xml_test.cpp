// JSON to XML and XML to JSON through the conversion entry: exact outputs,
// error texts, the pull reader's events and checks, and round trips.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "test_support.hpp"
#include "text.hpp"
#include "tl/convert/json_input.hpp"
#include "tl/convert/registry.hpp"
#include "xml/parser.hpp"
#include "xml/xml.hpp"

namespace tl::convert {
namespace {

// Exercises the json-to-xml and xml-to-json converters through the registry's convert entry, with
// to_xml and to_json wrapping the shared test helpers. JSON-to-XML cases pin the indented layout,
// the element used for array members, attribute and text members picked out by prefix, escaping,
// and the refusal of member keys that cannot be XML names. XML-to-JSON cases pin scalar typing,
// grouping of repeated children into arrays, the rootName and arrayNodeName options, and error
// texts with their line and column. The pull reader's event order and round trips from JSON to XML
// and back close the file.
std::string to_xml(std::string_view json, ConvertOptions options = {}) {
    return testing::converted("json-to-xml", json, options);
}

using testing::compact;

// The expected JSON texts in this file are written compact, with no blanks between tokens.
std::string to_json(std::string_view xml, ConvertOptions options = {}) {
    return testing::converted_json("xml-to-json", xml, options);
}

TEST(JsonToXml, Layout) {
    struct Case {
        const char* json;
        const char* xml;
    };
    // Nulls in an array come out first as <item/> ([1,null,2] gives <item/>, 1, 2); an attribute
    // whose value is null is dropped, true is a bare attribute name and false is written as
    // "false"; #text beside children sits on its own unindented line.
    const Case cases[] = {
        {"[1,2]", "<root>\n  <item>1</item>\n  <item>2</item>\n</root>\n"},
        {R"({"list":[1,2]})", "<root>\n  <list>\n    <item>1</item>\n    <item>2</item>\n  </list>\n</root>\n"},
        {R"({"a":[]})", "<root>\n  <a></a>\n</root>\n"},
        {"[1,null,2]", "<root>\n  <item/>\n  <item>1</item>\n  <item>2</item>\n</root>\n"},
        {R"({"@_id":7,"@_on":true,"@_off":null,"#text":"hi"})", "<root id=\"7\" on>hi</root>\n"},
        {R"({"#text":"t","c":1})", "<root>\nt\n  <c>1</c>\n</root>\n"},
        {R"({"s":"a<b & \"c\" 'd'"})", "<root>\n  <s>a&lt;b &amp; &quot;c&quot; &apos;d&apos;</s>\n</root>\n"},
        {"1.0", "<root>1</root>\n"},
        {"null", "<root/>\n"},
        {"{}", "<root></root>\n"},
        {"[]", "<root></root>\n"},
        {R"([[1,2],[]])",
         "<root>\n  <item>\n    <item>1</item>\n    <item>2</item>\n  </item>\n  <item></item>\n</root>\n"},
        {R"({"@_a":[1,{"b":[2]}],"@_f":false,"#text":{"x":[3]}})",
         "<root a=\"{&quot;item&quot;:[1,{&quot;b&quot;:{&quot;item&quot;:[2]}}]}\" f=\"false\">{&quot;x&quot;:{&quot;item&quot;:[3]}}</root>\n"},
        {R"({"a":{"b":{"c":true}},"n":1e400})",
         "<root>\n  <a>\n    <b>\n      <c>true</c>\n    </b>\n  </a>\n  <n>0</n>\n</root>\n"},
    };
    // Defaults apply: prefix @_, root element root, array element item; attribute and #text values
    // that are containers are written as their item-wrapped JSON text and then escaped, 1.0 is
    // written as 1 and 1e400 as 0.
    for (const Case& c : cases) EXPECT_EQ(to_xml(c.json), c.xml) << c.json;

    // With an empty prefix no member is an attribute, so @_x becomes a child element with that
    // name.
    EXPECT_EQ(to_xml(R"({"@_x":1})", {{"attributePrefix", std::string("")}}), "<root>\n  <@_x>1</@_x>\n</root>\n");
    // A blank rootName falls back to root, and arrayNodeName is trimmed before use.
    EXPECT_EQ(to_xml("[1]", {{"rootName", std::string("  ")}, {"arrayNodeName", std::string(" el ")}}),
              "<root>\n  <el>1</el>\n</root>\n");
    // The prefix is stripped from attribute names: $x becomes the attribute x.
    EXPECT_EQ(to_xml("{\"$x\":1,\"y\":2}", {{"attributePrefix", std::string("$")}, {"rootName", std::string("r")}}),
              "<r x=\"1\">\n  <y>2</y>\n</r>\n");
}

TEST(JsonToXml, InvalidNamesComeBeforeTheInput) {
    // Options are checked before the input is read: the invalid rootName is reported although the
    // input is not JSON.
    auto root = convert("json-to-xml", "not json", {{"rootName", std::string("1abc")}});
    ASSERT_FALSE(root);
    EXPECT_EQ(root.error().display_text(), "选项 rootName 非法：rootName 不是合法的 XML 节点名：1abc");
    // arrayNodeName is checked the same way, and the error carries the option name apart from its
    // message.
    auto item = convert("json-to-xml", "[]", {{"arrayNodeName", std::string("a b")}});
    ASSERT_FALSE(item);
    EXPECT_EQ(item.error(), ConvertError::invalid_option("arrayNodeName", "arrayNodeName 不是合法的 XML 节点名：a b"));
    // With valid options, blank input is reported as empty JSON rather than as a syntax error.
    auto empty = convert("json-to-xml", "  ", {});
    ASSERT_FALSE(empty);
    EXPECT_EQ(empty.error(), ConvertError::empty_input(SourceFormat::Json));
}

// Keys that would end a tag, start another tag or an attribute, or hold no
// name fail; every other key is written as it is and reads back.
TEST(JsonToXml, MemberKeysThatCannotBeNames) {
    struct Case {
        std::string json;
        std::string prefix;
        std::optional<std::string> shown;  // the key in the message; none: converts
    };
    // Used to build a key longer than the message shows.
    const std::string x100(100, 'x');
    const Case cases[] = {
        {R"({"x><evil/><y":1})", "@_", R"("x><evil/><y")"},
        {R"({"@_a\" onload=\"z":1})", "@_", R"("@_a\" onload=\"z")"},
        {R"({"a b":1})", "@_", R"("a b")"},
        {R"({"":1})", "@_", R"("")"},
        {R"({"@_":1})", "@_", R"("@_")"},
        {R"({"@_off x":null})", "@_", R"("@_off x")"},
        {R"({"!--":1})", "@_", R"("!--")"},
        {R"({"k":{"tab\there":1}})", "@_", R"("tab\there")"},
        {R"([{"q?":1}])", "@_", R"("q?")"},
        {R"({"a'b":1})", "@_", R"("a'b")"},
        {R"({"a=b":1})", "@_", R"("a=b")"},
        {R"({"a/b":1})", "@_", R"("a/b")"},
        {"{\"a b" + x100 + "\":1}", "@_", "\"a b" + x100.substr(0, 77) + "\""},  // cut to 80 characters
        // Written as they are.
        {R"({"R&D":1,"a!":2,"é":3,"1x":4,"#text":"t"})", "@_", std::nullopt},
        {R"({"@_x":1})", "", std::nullopt},
        {R"({"@_x":{"a b":1}})", "@_", std::nullopt},  // an attribute's value is JSON text
        {R"({"k":"a b <c>"})", "@_", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // The prefix decides which keys are attributes: with @_, the key @_ alone leaves an empty
        // attribute name and fails, while with an empty prefix @_x is an element name and
        // converts.
        const ConvertOptions options{{"attributePrefix", c.prefix}};
        auto r = convert("json-to-xml", c.json, options);
        if (c.shown) {
            ASSERT_FALSE(r);
            // A refused key is shown as a JSON string literal, escapes included, inside the
            // unsupported-conversion message.
            EXPECT_EQ(r.error(), ConvertError::unsupported("成员名 " + *c.shown + " 不能用作 XML 名称"));
        } else {
            ASSERT_TRUE(r) << r.error().display_text();
            // Every accepted output must also read back under the same options, including keys
            // such as R&D, a! and 1x that are written into tags unescaped.
            EXPECT_TRUE(convert("xml-to-json", *r, options)) << *r;
        }
    }
    // R&D goes into the tag name as it is, with no entity.
    EXPECT_EQ(to_xml(R"({"R&D":1})"), "<root>\n  <R&D>1</R&D>\n</root>\n");
}

// Children all named like the array node form an array even when there is one; a child named item
// among others still becomes a one-element array, and attributes follow children and #text.
TEST(XmlToJson, Values) {
    struct Case {
        const char* xml;
        const char* json;
    };
    // Only lowercase true and false become booleans and null stays a string; decimals and 0x/0X
    // hex become numbers, leading zeros not counting toward hex's 64-bit limit, while 1e400, 1,5
    // and 0x stay strings; named entities decode but &#65; and &nbsp; are kept.
    const Case cases[] = {
        {"<root><item>1</item><item>2</item></root>", "[1,2]"},
        {"<root><item>1</item></root>", "[1]"},
        {"<root><b>x</b><b>y</b></root>", R"({"b":["x","y"]})"},
        {"<root><b>x</b></root>", R"({"b":"x"})"},
        {"<root id=\"7\">hi</root>", R"({"#text":"hi","@_id":"7"})"},
        {"<root>42</root>", "42"},
        {"<root>true</root>", "true"},
        {"<root>True</root>", "\"True\""},
        {"<root>0x1F</root>", "31"},
        {"<root>0x</root>", "\"0x\""},
        {"<root>0x10000000000000000</root>", "\"0x10000000000000000\""},
        {"<root>0X000000000000000000ffffffffffffffff</root>", "18446744073709552000"},
        {"<root>007</root>", "7"},
        {"<root>+1.50</root>", "1.5"},
        {"<root>.5e1</root>", "5"},
        {"<root>1e400</root>", "\"1e400\""},
        {"<root>1,5</root>", "\"1,5\""},
        {"<root>null</root>", "\"null\""},
        {"<root>\"1\"</root>", "\"\\\"1\\\"\""},
        {"<root></root>", "\"\""},
        {"<root/>", "\"\""},
        {"<root>a &amp; b</root>", "\"a & b\""},
        {"<root>&lt;x&gt; &quot;&apos; &#65; &nbsp; & x</root>", R"("<x> \"' &#65; &nbsp; & x")"},
        {"<root>hello<c/>world</root>", R"({"c":"","#text":"helloworld"})"},
        {"<root><![CDATA[ a <b> &amp; ]]></root>", "\" a <b> &amp; \""},
        {"<root>  x <![CDATA[ y ]]> z </root>", "\"x y z\""},
        {"<?xml version=\"1.0\"?><!DOCTYPE root [<!ELEMENT root (#PCDATA)> <!-- ]> -->]><!-- c --><?pi x?><root>1</root>",
         "1"},
        {"<root a='1' b=\"&lt;\" c><x/></root>", R"({"x":"","@_a":"1","@_b":"<","@_c":""})"},
        {"<root><a>1</a><b>2</b><a>3</a></root>", R"({"a":[1,3],"b":2})"},
        {"<root><x>1</x><x>2</x><item>3</item></root>", R"({"x":[1,2],"item":[3]})"},
        {"<root><list><item>1</item></list></root>", R"({"list":[1]})"},
        {"<root><item><item>1</item></item></root>", "[[1]]"},
        {"<root><a>1</a>t</root>", R"({"a":1,"#text":"t"})"},
        {"<root a=\"1\"><a>2</a><_a>3</_a></root>", R"({"a":2,"_a":3,"@_a":"1"})"},
        {"<root><a><b>1</b></a><c>2</c></root>", R"({"a":{"b":1},"c":2})"},
        {"<r>\n  <x>é</x>\n</r>", R"({"r":{"x":"é"}})"},
    };
    // rootName root unwraps a document element named root, while in the last case <r>, a different
    // name, stays as the single key.
    for (const Case& c : cases) EXPECT_EQ(to_json(c.xml, {{"rootName", std::string("root")}}), c.json) << c.xml;
}

TEST(XmlToJson, RootNameOption) {
    // A rootName that differs from the document element keeps that element as the only key.
    EXPECT_EQ(to_json("<data><x>1</x></data>", {{"rootName", std::string("root")}}), R"({"data":{"x":1}})");
    EXPECT_EQ(to_json("<data><x>1</x></data>", {{"rootName", std::string("data")}}), R"({"x":1})");
    // Without rootName the document element is unwrapped whatever its name.
    EXPECT_EQ(to_json("<data><x>1</x></data>", {}), R"({"x":1})");
    // A rootName that is not a string, here true, gives the same result as no rootName.
    EXPECT_EQ(to_json("<data>1</data>", {{"rootName", true}}), "1");
    // Only the outer item matches rootName and is unwrapped; the inner item children still form an
    // array.
    EXPECT_EQ(to_json("<item><item>1</item></item>", {{"rootName", std::string("root")}}), R"({"item":[1]})");
    // arrayNodeName is trimmed before it is matched against child names.
    EXPECT_EQ(to_json("<r><i>1</i></r>", {{"arrayNodeName", std::string(" i ")}}), "[1]");
    // An empty prefix leaves attribute keys bare.
    EXPECT_EQ(to_json("<r x=\"1\"/>", {{"attributePrefix", std::string("")}}), R"({"x":"1"})");
}

TEST(XmlToJson, Errors) {
    std::string deep;
    for (int i = 0; i < 513; ++i) deep += "<a>";
    for (int i = 0; i < 513; ++i) deep += "</a>";
    std::string ok_deep;
    // 512 levels holding a value is the deepest document that converts, while 513 empty levels are
    // refused below.
    for (int i = 0; i < 512; ++i) ok_deep += "<a>";
    ok_deep += "1";
    for (int i = 0; i < 512; ++i) ok_deep += "</a>";
    EXPECT_TRUE(convert("xml-to-json", ok_deep, {}));
    // A tag with many attributes, one of them repeated at the end.
    std::string wide = "<r";
    // Odd-numbered attributes get no value, so the tag mixes valued and bare attributes; a25 is
    // bare.
    for (int i = 0; i < 40; ++i) wide += " a" + std::to_string(i) + (i % 2 ? "" : "='1'");
    // The column of the repeated a25: the tag text so far, plus one for the space before it and
    // one because columns start at 1.
    const std::uint64_t repeat_column = wide.size() + 2;
    wide += " a25=\"x\"/>";

    struct Case {
        std::string xml;
        ConvertOptions options;
        ConvertError error;
    };
    // Blank input is reported as empty before an invalid arrayNodeName is noticed, but options are
    // checked before UTF-8; an unclosed root is a missing root at 1:1, and columns count
    // characters, so é in the mismatched end tag case takes one column.
    const Case cases[] = {
        {" \n", {}, ConvertError::empty_input(SourceFormat::Xml)},
        {"<a/>",
         {{"rootName", std::string("1x")}},
         ConvertError::invalid_option("rootName", "rootName 不是合法的 XML 节点名：1x")},
        {"", {{"arrayNodeName", std::string("-")}}, ConvertError::empty_input(SourceFormat::Xml)},
        {"<a/>",
         {{"arrayNodeName", std::string("-")}},
         ConvertError::invalid_option("arrayNodeName", "arrayNodeName 不是合法的 XML 节点名：-")},
        {"<a/><b/>", {}, ConvertError::xml_syntax(1, 1, "XML 文档只能有一个根元素")},
        {"<!-- only -->", {}, ConvertError::xml_syntax(1, 1, "XML 文档缺少根元素")},
        {"<a><b>", {}, ConvertError::xml_syntax(1, 1, "XML 文档缺少根元素")},
        {deep, {}, ConvertError::nesting_too_deep(513, 512)},
        {"<r>\n<x>\n  é</y></r>", {}, ConvertError::xml_syntax(3, 4, "mismatched end tag: expected </x>, found </y>")},
        {"<r a=\"1\" a=\"2\"/>", {}, ConvertError::xml_syntax(1, 10, "duplicate attribute \"a\"")},
        {wide, {}, ConvertError::xml_syntax(1, repeat_column, "duplicate attribute \"a25\"")},
        {"<r a=1/>", {}, ConvertError::xml_syntax(1, 6, "attribute value must be quoted")},
        {"</r>", {}, ConvertError::xml_syntax(1, 1, "unexpected end tag </r>")},
        {"<r><!-- x</r>", {}, ConvertError::xml_syntax(1, 4, "unclosed comment")},
        {"<r><![CDATA[x</r>", {}, ConvertError::xml_syntax(1, 4, "unclosed CDATA section")},
        {"<r", {}, ConvertError::xml_syntax(1, 1, "unclosed tag")},
        {"<r></ r>", {}, ConvertError::xml_syntax(1, 6, "invalid end tag name")},
        {"<!DOCTYPE r [ <r/>", {}, ConvertError::xml_syntax(1, 1, "unclosed document type declaration")},
        // Bytes that are not UTF-8 are refused where they start, before the
        // markup is read; the options are checked first.
        {"<r>\n  <x>caf\xe9</x>\n</r>",
         {},
         ConvertError::xml_syntax(2, 9, "invalid utf-8 sequence of 1 bytes from index 12")},
        {"<r a=\"\xe4\xbd\"/>", {}, ConvertError::xml_syntax(1, 7, "invalid utf-8 sequence of 2 bytes from index 6")},
        {"<r>\xf0\x9f\x98", {}, ConvertError::xml_syntax(1, 4, "incomplete utf-8 byte sequence from index 3")},
        {"<\xff",
         {{"rootName", std::string("1x")}},
         ConvertError::invalid_option("rootName", "rootName 不是合法的 XML 节点名：1x")},
    };
    // Every case must fail; ASSERT_FALSE ends the test at the first case that converts.
    for (const Case& c : cases) {
        auto r = convert("xml-to-json", c.xml, c.options);
        ASSERT_FALSE(r) << c.xml;
        EXPECT_EQ(r.error(), c.error) << c.xml;
    }
}

// Elements with few, some and many children and attributes (each count
// takes its own way to group and merge them): a later member with the key of
// an earlier one replaces its value in its place, whether the two are
// groups, "#text" or attributes.
TEST(XmlToJson, MembersWithTheSameKey) {
    // n runs at 3, 20 and 100 so that each way of grouping named above is used.
    for (int n : {3, 20, 100}) {
        SCOPED_TRACE(n);
        // k0="a0" k1='a1&amp;' ..., <k0>0</k0><k1>1</k1>..., and their members
        std::string attrs, children, members, child_members, prefixed;
        for (int i = 0; i < n; ++i) {
            const std::string k = "k" + std::to_string(i);
            const std::string a = "a" + std::to_string(i);
            // Odd attributes use single quotes and an &amp; entity, so their decoded values end in
            // &; even ones are plain and double-quoted.
            attrs += " " + k + "=" + (i % 2 ? "'" + a + "&amp;'" : "\"" + a + "\"");
            children += "<" + k + ">" + std::to_string(i) + "</" + k + ">";
            // value is the JSON string an attribute decodes to, e.g. "a1&" for k1 and "a0" for k0.
            const std::string value = "\"" + a + (i % 2 ? "&" : "") + "\"";
            members += ",\"" + k + "\":" + value;
            child_members += ",\"" + k + "\":" + std::to_string(i);
            prefixed += ",\"@_" + k + "\":" + value;
        }
        const ConvertOptions no_prefix{{"attributePrefix", std::string("")}};
        // Attributes named as children and as "#text", which is a child's
        // name too: the attributes' values, in the children's places.
        EXPECT_EQ(to_json("<r" + attrs + " #text='A' v>T<#text>g</#text>" + children + "<x/></r>", no_prefix),
                  "{\"#text\":\"A\"" + members + ",\"x\":\"\",\"v\":\"\"}");
        // Without children: "#text" first, its value replaced by the
        // attribute's, the attributes after it in order.
        EXPECT_EQ(to_json("<r k=\"1\" #text=\"A\"" + attrs + ">T</r>", no_prefix),
                  "{\"#text\":\"A\",\"k\":\"1\"" + members + "}");
        // Attributes alone give an object of their values in document order; substr(1) drops the
        // comma that each piece starts with.
        EXPECT_EQ(to_json("<r" + attrs + "/>", no_prefix), "{" + members.substr(1) + "}");
        // With the prefix nothing meets; an attribute named as the array
        // node name is no array.
        EXPECT_EQ(to_json("<r" + attrs + ">" + children + "</r>"), "{" + child_members.substr(1) + prefixed + "}");
        // The item attribute takes the place of the item child, so item holds the string s instead
        // of forming an array.
        EXPECT_EQ(to_json("<r" + attrs + " item='s'><item>1</item></r>", no_prefix), "{\"item\":\"s\"" + members + "}");
    }
}

TEST(XmlPullReader, EventsInOrder) {
    xml::XmlPullReader reader(
        "<?xml version=\"1.0\"?><!DOCTYPE d><d a='&amp;' b>t<![CDATA[c]]><!--m--><?p q?><e/></d>");
    using K = xml::XmlEventKind;
    // Each construct yields one event, in document order, ending with End.
    const K expected[] = {K::Declaration,           K::Doctype,  K::StartTag, K::Text, K::CData, K::Comment,
                          K::ProcessingInstruction, K::EmptyTag, K::EndTag,   K::End};
    for (K kind : expected) {
        auto e = reader.next();
        ASSERT_TRUE(e);
        EXPECT_EQ(e->kind, kind);
        if (kind == K::StartTag) {
            // The range is copied into a vector so that both the range's size and the copied
            // elements are checked.
            const std::vector<xml::XmlAttribute> attributes(reader.attributes().begin(), reader.attributes().end());
            ASSERT_EQ(reader.attributes().size(), 2u);
            ASSERT_EQ(attributes.size(), 2u);
            // Attribute values come back raw: &amp; is left undecoded, and the bare attribute b
            // has an empty value.
            EXPECT_EQ(attributes[0].value, "&amp;");
            EXPECT_EQ(attributes[1].name, "b");
            EXPECT_EQ(attributes[1].value, "");
        }
        if (kind == K::Text) {
            EXPECT_EQ(e->text, "t");
        }
        if (kind == K::ProcessingInstruction) {
            EXPECT_EQ(e->name, "p");
        }
    }
    EXPECT_EQ(line_column_in_chars("ab\ncé\nx", 6), (std::pair<std::uint64_t, std::uint64_t>{2, 3}));
    EXPECT_EQ(line_column_in_chars("ab", 0), (std::pair<std::uint64_t, std::uint64_t>{1, 1}));
}

TEST(XmlRoundTrip, RepresentableValues) {
    // Values whose XML reads back the same: members in the order the reader
    // gives them (children, then "#text", then attributes), strings without
    // surrounding blanks, arrays of two or more elements.
    const char* documents[] = {
        R"({"a":1,"b":"x","c":{"d":[1,2,3],"e":true}})",
        R"({"list":[{"n":"one","v":1.5},{"n":"two","v":-2}],"s":"a<b & c"})",
        R"([[1,2],[3,4]])",
        R"({"t":"x y"})",
        R"({"a":{"#text":"hi","@_id":"7"}})",
        R"({"deep":{"a":{"b":{"c":{"d":"e"}}}}})",
        R"({"u":"中文 é ☃"})",
    };
    for (const char* json : documents) {
        std::string xml = to_xml(json);
        // The XML is read back with rootName root so the document element is unwrapped, then
        // compared with the compact form of the original.
        EXPECT_EQ(to_json(xml, {{"rootName", std::string("root")}}), compact(json)) << json << "\n" << xml;
    }
}

}  // namespace
}  // namespace tl::convert
