// Version-4 UUIDs: the text form with the version and variant bits, and the
// kernel's random source behind them.
#include <gtest/gtest.h>

#include <array>
#include <set>

#include "tl/app/lib/uuid.hpp"

namespace tl::app {
namespace {

TEST(Uuid, TextFormSetsVersionAndVariant) {
    std::array<std::uint8_t, 16> bytes{};
    EXPECT_EQ(uuid_v4_text(bytes), "00000000-0000-4000-8000-000000000000");
    bytes.fill(0xFF);
    EXPECT_EQ(uuid_v4_text(bytes), "ffffffff-ffff-4fff-bfff-ffffffffffff");
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 17);
    EXPECT_EQ(uuid_v4_text(bytes), "00112233-4455-4677-8899-aabbccddeeff");
}

TEST(Uuid, RandomOnesAreDistinct) {
    auto uuids = random_uuids(50);
    ASSERT_TRUE(uuids);
    ASSERT_EQ(uuids->size(), 50u);
    std::set<std::string> seen;
    for (const std::string& uuid : *uuids) {
        ASSERT_EQ(uuid.size(), 36u);
        EXPECT_EQ(uuid[14], '4');
        EXPECT_NE(std::string("89ab").find(uuid[19]), std::string::npos) << uuid;
        seen.insert(uuid);
    }
    EXPECT_EQ(seen.size(), 50u);
    EXPECT_TRUE(random_uuids(0)->empty());
}

}  // namespace
}  // namespace tl::app
