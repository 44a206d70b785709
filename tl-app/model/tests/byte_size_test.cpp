/*
 * Checks the byte-size text and count clamping: two decimals, B below 1024, KB below 1048576 and
 * MB from there up with no larger unit, so 5 GiB prints as 5120.00 MB.
 */
#include <gtest/gtest.h>

#include <limits>

#include "tl/app/lib/byte_size.hpp"

namespace tl::app {
namespace {

TEST(ByteSize, TwoDecimalsTiesToEvenAndUnitSteps) {
    const struct {
        std::int64_t count;
        const char* text;
    } cases[] = {
        {0, "0.00 B"},        {1023, "1023.00 B"},
        {1024, "1.00 KB"},    {1152, "1.12 KB"},  // 1.125: the tie goes to the even digit
        {1536, "1.50 KB"},    {1048575, "1024.00 KB"},
        {1048576, "1.00 MB"}, {5LL << 30, "5120.00 MB"},
        {-2048, "-2.00 KB"},  {std::numeric_limits<std::int64_t>::min(), "-8796093022208.00 MB"},
    };
    for (const auto& c : cases) EXPECT_EQ(format_byte_size(c.count), c.text) << c.count;
    // The largest uint64 count comes back as the largest int64 rather than as a wrapped negative
    // value.
    EXPECT_EQ(byte_count(std::numeric_limits<std::uint64_t>::max()), std::numeric_limits<std::int64_t>::max());
}

}  // namespace
}  // namespace tl::app
