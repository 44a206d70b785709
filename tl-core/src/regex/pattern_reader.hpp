// A pattern read as the engine reads it, in one pass: the product of its
// counted repeats, and the pattern the engine is given.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tl/core/regex.hpp"

namespace tl::core::regex_detail {

// The callout that reads the clock. The engine runs it where it stands in
// the pattern: at the start of every attempt (the first one, number 1),
// at the entry of every group and before every back reference and
// subexpression call, so that a bound on time holds inside one attempt too.
inline constexpr std::string_view kCallout = "(?{})";
// The tag of the callout put after the whole pattern. The engine numbers
// callouts in the order it reads them, so the number it gives this one is
// how many callouts it saw: when that is not `callouts`, the reader and the
// engine disagree about the pattern, and the bounds could not hold.
inline constexpr std::string_view kLastCalloutTag = "tl_last";

struct PatternReading {
    // The pattern with the callouts inserted and, in the Perl syntax, the
    // end anchor "$" made "\z" where it would also have matched before a
    // final line feed.
    std::string engine_pattern;
    // The callouts the engine must count in `engine_pattern`, the tagged
    // last one included (the pattern's own "(*NAME)" callouts count too).
    int callouts = 0;
    std::uint64_t repeat_product = 1;
    bool has_callout = false;  // the pattern writes "(?{" itself
};

PatternReading read_pattern(std::string_view pattern, RegexSyntax syntax);

}  // namespace tl::core::regex_detail
