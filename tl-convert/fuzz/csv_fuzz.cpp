// Fuzzes the CSV reader with any text and delimiter (text that is not UTF-8
// must fail), JSON to CSV with any JSON (sparse rows must not take time or
// memory beyond the output limit; fuzz.sh bounds both), and checks that JSON
// to CSV output of string cells reads back to the same cells.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "text.hpp"
#include "tl/base/unicode.hpp"
#include "tl/convert/json_input.hpp"
#include "tl/convert/registry.hpp"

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
    if (!tl::unicode::is_valid_utf8(text)) {
        if (json || json.error().kind != ConvertError::Kind::CsvSyntax) __builtin_trap();
        return 0;
    }
    (void)convert("json-to-csv", text, options);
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
