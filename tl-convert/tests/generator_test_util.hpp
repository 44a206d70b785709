// Helpers of the generator tests: the case table row, and running a converter
// to get its text or error.
#pragma once

#include <string>
#include <string_view>

#include "converters.hpp"

namespace tl::convert::testing {

// One row of a generator's output table.
struct Case {
    const char* json;
    ConvertOptions options;
    const char* expected;
};

// The converter's text, or "error: " and the error's display text.
inline std::string run(ConvertResult (*converter)(std::string_view, const ConvertOptions&), std::string_view input,
                       const ConvertOptions& options = {}) {
    ConvertResult result = converter(input, options);
    if (!result) return "error: " + result.error().display_text();
    return std::move(result).value();
}

}  // namespace tl::convert::testing
