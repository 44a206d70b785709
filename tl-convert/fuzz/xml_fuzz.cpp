// Fuzzes the XML pull reader and the XML to JSON converter with any text
// (text that is not UTF-8 must fail), and checks that whatever JSON to XML
// writes reads back: keys that cannot be names are refused, so only the
// extra nesting of array elements can stop it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "tl/base/unicode.hpp"
#include "tl/convert/json_input.hpp"
#include "tl/convert/registry.hpp"
#include "xml/parser.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tl::convert;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    xml::XmlPullReader reader(text);
    for (int i = 0; i < 100000; ++i) {
        auto e = reader.next();
        if (!e || e->kind == xml::XmlEventKind::End) break;
        if (e->position > size) __builtin_trap();
    }
    auto json = convert("xml-to-json", text, {});
    if (json && !tl::unicode::is_valid_utf8(text)) __builtin_trap();

    if (!parse_json_input(text)) return 0;
    auto xml = convert("json-to-xml", text, {});
    if (!xml) return 0;
    auto back = convert("xml-to-json", *xml, {});
    if (!back && back.error().kind != ConvertError::Kind::NestingTooDeep) __builtin_trap();
    return 0;
}
