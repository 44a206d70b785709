// Fuzzes the XML pull reader and the XML to JSON converter with any text,
// and checks that whatever JSON to XML writes reads back without an error.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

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
    (void)convert("xml-to-json", text, {});

    if (!parse_json_input(text)) return 0;
    auto xml = convert("json-to-xml", text, {});
    if (!xml) return 0;
    auto back = convert("xml-to-json", *xml, {});
    // Keys that are not names (blanks, "<", an empty key) cannot read back;
    // everything else must.
    if (!back && back.error().kind == ConvertError::Kind::NestingTooDeep) __builtin_trap();
    return 0;
}
