// Fuzzes the YAML reader with any text (mappings as keys, aliases and deep
// nesting must stay within time and the memory fuzz.sh allows), and the YAML
// writer with any JSON: what the writer produces must read back to the same
// value.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "tl/convert/json_input.hpp"
#include "tl/convert/registry.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tl::convert;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)convert("yaml-to-json", text, {{"preserveComments", true}});

    auto doc = parse_json_input(text);
    if (!doc) return 0;
    std::string expected;
    write_json(doc->root(), 0, false, 0, expected);
    auto yaml = convert("json-to-yaml", text, {});
    if (!yaml) return 0;  // only the output limit can refuse a parsed document
    auto back = convert("yaml-to-json", *yaml, {});
    if (!back) __builtin_trap();
    auto again = parse_json_input(*back);
    if (!again) __builtin_trap();
    std::string actual;
    write_json(again->root(), 0, false, 0, actual);
    if (actual != expected) __builtin_trap();
    return 0;
}
