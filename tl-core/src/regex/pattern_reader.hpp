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

struct PatternReading {
    // The pattern with the callouts inserted and, in the Perl syntax, the
    // end anchor "$" made "\z" where it would also have matched before a
    // final line feed.
    std::string engine_pattern;
    // The same without the callouts inside (the attempt's callout and the
    // end anchor only): what the engine is given when it refuses the first.
    std::string plain_pattern;
    std::uint64_t repeat_product = 1;
    bool has_callout = false;  // the pattern writes "(?{" itself
};

PatternReading read_pattern(std::string_view pattern, RegexSyntax syntax);

}  // namespace tl::core::regex_detail
