// Fuzzes the JSON5 reader: nothing may crash, and every success must be
// strict JSON (the output is read back by the strict parse) within the output
// limit. fuzz.sh bounds the memory.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "tl/core/format.hpp"
#include "tl/core/json5.hpp"
#include "tl/core/parse.hpp"

using namespace tl::core;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto result = json5_to_json(text, IndentStyle::FourSpaces);
    if (result) {
        if (result->size() > kMaxOutputBytes || !parse_json(*result)) std::abort();
    } else if (result.error().parse.offset > size) {
        std::abort();
    }
    return 0;
}
