// Byte counts as people read them.
#pragma once

#include <cstdint>
#include <string>

namespace tl::app {

// A sign ("-" for a negative count), the magnitude with two decimals (an
// exact tie goes to the even digit), one blank and B (below 1024), KB
// (below 1024 x 1024) or MB: 1152 gives "1.12 KB", -2048 "-2.00 KB".
std::string format_byte_size(std::int64_t count);

// A byte length for format_byte_size (lengths above 2^63 - 1 are capped).
std::int64_t byte_count(std::uint64_t length);

}  // namespace tl::app
