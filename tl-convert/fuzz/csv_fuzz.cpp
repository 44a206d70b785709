// Fuzzes the CSV reader with any text and delimiter, and checks that JSON to
// CSV output of string cells reads back to the same cells.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "text.hpp"
#include "tl/convert/json_input.hpp"
#include "tl/convert/registry.hpp"

namespace {

// The conversion entry takes UTF-8 text; other bytes pass through unchecked.
bool is_utf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        std::size_t start = i;
        if (tl::convert::next_char(text, i) == 0xFFFD && !text.substr(start).starts_with("\xEF\xBF\xBD")) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tl::convert;
    if (size == 0) return 0;
    // The first byte picks the delimiter and the options.
    static const char* const DELIMITERS[] = {",", ";", "\t", "|", "", "\xC3\xA9"};
    std::uint8_t pick = data[0];
    std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    ConvertOptions options{{"delimiter", std::string(DELIMITERS[pick % 6])},
                           {"header", (pick & 8) != 0},
                           {"typeInference", (pick & 16) != 0}};
    auto json = convert("csv-to-json", text, options);
    if (!is_utf8(text)) return 0;
    if (json && !parse_json_input(*json)) __builtin_trap();
    auto doc = json ? parse_json_input(*json) : tl::fail(ConvertError::failed(""));
    bool keeps_rows = doc.has_value();
    if (doc) {
        // A row whose cells are all blank is written as a blank line, which
        // reading drops; such rows cannot come back.
        for (const auto& row : doc->root().items()) {
            std::string joined;
            for (const auto& m : row.members()) joined += m.value.as_string();
            if (tl::convert::is_blank(joined)) keeps_rows = false;
        }
    }
    if (keeps_rows && !(pick & 16) && (pick & 8) && pick % 6 != 4) {
        // Read, write and read again: the same records come back.
        auto csv = convert("json-to-csv", *json, options);
        if (csv) {
            auto again = convert("csv-to-json", *csv, options);
            if (!again || *again != *json) __builtin_trap();
        }
    }
    return 0;
}
