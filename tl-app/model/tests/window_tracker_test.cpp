// The window tracker: a changed size written at most every two seconds,
// and at once by the runner's save call.
#include <gtest/gtest.h>

#include "app_fakes.hpp"
#include "tl/platform/settings.hpp"

namespace tl::app {
namespace {

using std::chrono::milliseconds;

TEST_F(AppFixture, WindowSizeIsSavedAtMostEveryTwoSeconds) {
    start();
    host.size = InnerSize{1280.4f, 800.0f};
    app->frame_logic();
    clock.advance(milliseconds(2000));
    app->frame_logic();
    EXPECT_FALSE(std::filesystem::exists(platform::window_state_file(dirs)));
    host.size = InnerSize{1281.0f, 800.0f};
    app->frame_logic();  // 2 s since construction: written at once
    EXPECT_EQ(platform::load_window_state(dirs).width, 1281.0f);
    host.size = InnerSize{1300.0f, 810.0f};
    clock.advance(milliseconds(1999));
    app->frame_logic();
    EXPECT_EQ(platform::load_window_state(dirs).width, 1281.0f);
    clock.advance(milliseconds(1));
    app->frame_logic();
    EXPECT_EQ(platform::load_window_state(dirs).width, 1300.0f);
    host.size = InnerSize{1400.0f, 810.0f};
    app->frame_logic();
    app->save_hook();  // the runner's save call writes at once
    EXPECT_EQ(platform::load_window_state(dirs).width, 1400.0f);
}

}  // namespace
}  // namespace tl::app
