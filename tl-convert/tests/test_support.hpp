// Readable failure output and the shared steps of the conversion tests.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

#include "tl/convert/error.hpp"
#include "tl/convert/json_input.hpp"
#include "tl/convert/registry.hpp"

namespace tl::convert {

inline void PrintTo(const ConvertError& e, std::ostream* os) { *os << e.display_text(); }

namespace testing {

// A JSON text on one line, so that expectations stay short; a text that is no
// JSON fails the calling test.
inline std::string compact(std::string_view json) {
    auto doc = parse_json_input(json);
    EXPECT_TRUE(doc) << json;
    std::string out;
    if (doc) write_json(doc->root(), 0, false, 0, out);
    return out;
}

// The output of a conversion that must succeed; a failure fails the calling
// test and gives an empty text.
inline std::string converted(std::string_view id, std::string_view input, const ConvertOptions& options = {}) {
    auto r = convert(id, input, options);
    EXPECT_TRUE(r) << input << " -> " << (r ? "" : r.error().display_text());
    return r ? *r : std::string();
}

// The same for a conversion to JSON, its output compacted.
inline std::string converted_json(std::string_view id, std::string_view input, const ConvertOptions& options = {}) {
    auto r = convert(id, input, options);
    EXPECT_TRUE(r) << input << " -> " << (r ? "" : r.error().display_text());
    return r ? compact(*r) : std::string();
}

}  // namespace testing

}  // namespace tl::convert
