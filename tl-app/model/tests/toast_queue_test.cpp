#include <gtest/gtest.h>

#include "tl/app/toasts/toasts.hpp"

namespace tl::app {
namespace {

using std::chrono::milliseconds;

TEST(Toasts, KeepsTheFourNewestInPushOrder) {
    Toasts toasts;
    Instant t0{};
    for (int i = 1; i <= 5; ++i) toasts.push(ToastKind::Info, std::to_string(i), t0);
    ASSERT_EQ(toasts.size(), 4u);
    EXPECT_EQ(toasts.items().front().message, "2");
    EXPECT_EQ(toasts.items().back().message, "5");
}

TEST(Toasts, ExpireAtThreeWholeSeconds) {
    Toasts toasts;
    Instant t0 = Instant{} + std::chrono::hours(1);
    toasts.push(ToastKind::Success, "old", t0);
    toasts.push(ToastKind::Error, "new", t0 + milliseconds(1000));
    EXPECT_TRUE(toasts.expire(t0 + milliseconds(2999)));
    EXPECT_EQ(toasts.size(), 2u);
    EXPECT_TRUE(toasts.expire(t0 + milliseconds(3000)));
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts.items().front().message, "new");
    EXPECT_TRUE(toasts.expire(t0 - milliseconds(10)));  // a negative age counts as young
    EXPECT_FALSE(toasts.expire(t0 + milliseconds(4000)));
    EXPECT_TRUE(toasts.empty());
}

}  // namespace
}  // namespace tl::app
