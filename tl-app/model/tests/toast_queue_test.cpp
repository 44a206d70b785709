#include <gtest/gtest.h>

#include "app_fakes.hpp"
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

// After each frame's drawing the application drops the expired toasts and,
// while any is left, asks for the frame that may expire the next one.
TEST_F(AppFixture, ShownToastsWakeTheWindowUntilTheyExpire) {
    start();
    app->push_toast(ToastKind::Info, "older");
    clock.advance(milliseconds(500));
    app->push_toast(ToastKind::Error, "newer");
    host.repaint_after.clear();

    clock.advance(milliseconds(2499));  // the first is 2,999 ms old
    app->expire_toasts();
    EXPECT_EQ(app->toasts.size(), 2u);
    EXPECT_EQ(host.repaint_after, std::vector<Millis>{Toasts::kRefresh});

    clock.advance(milliseconds(1));  // at exactly three seconds the first goes
    app->expire_toasts();
    ASSERT_EQ(app->toasts.size(), 1u);
    EXPECT_EQ(app->toasts.items().front().message, "newer");
    EXPECT_EQ(host.repaint_after.size(), 2u);

    // When the last one goes no further frame is asked for.
    clock.advance(milliseconds(500));
    app->expire_toasts();
    EXPECT_TRUE(app->toasts.empty());
    EXPECT_EQ(host.repaint_after.size(), 2u);
    app->expire_toasts();
    EXPECT_EQ(host.repaint_after.size(), 2u);
}

}  // namespace
}  // namespace tl::app
