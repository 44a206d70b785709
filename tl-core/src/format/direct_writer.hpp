// Formatting and minifying straight from the reader, without building a
// document: the output is written while the text is read. Used when the
// document needs no reordering, which is what ordinary documents are.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tl/core/parse.hpp"

namespace tl::core::detail {

enum class DirectOutcome {
    Written,   // `out` holds the whole output
    Reorder,   // an object needs reordering (repeated key, index keys out of order)
    Failed,    // `error` holds the parse error
    TooLarge,  // the output would pass kMaxOutputBytes; `size` holds its length
};

// Pretty layout with `indent_unit`, or the compact layout when `pretty` is off.
// Never holds more than the output limit: past it the output is only
// counted, so that TooLarge names the exact length.
DirectOutcome write_direct(std::string_view text, bool pretty, std::string_view indent_unit, std::string& out,
                           ParseError& error, std::uint64_t& size);

}  // namespace tl::core::detail
