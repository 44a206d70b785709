// The job client: requests counted until their results are taken, and the
// cancel flag of each tab's latest validation.
#include <gtest/gtest.h>

#include "app_fakes.hpp"
#include "tl/app/app/commands.hpp"

namespace tl::app {
namespace {

using std::chrono::milliseconds;

TEST_F(AppFixture, RepaintsUntilEverySentResultIsTaken) {
    start();
    app->set_tab_input(tab(), "[1]");
    app->submit_format();
    // As after a validation that finished before the format: the tab is done
    // but the format's result is still to come, so polling goes on.
    tab().status = JobStatus::done(0);
    EXPECT_EQ(app->next_wakeup(), clock.time + milliseconds(30));
    // The format's recording in the history is a request of its own.
    for (int i = 0; i < 5000 && (app->jobs.in_flight() > 0 || app->history.busy()); ++i) {
        app->frame_logic();
        std::this_thread::sleep_for(milliseconds(1));
    }
    EXPECT_EQ(tab().output.str(), "[\n  1\n]");
    EXPECT_EQ(app->next_wakeup(), tab().validation_deadline);  // back to the pending deadline
}

TEST_F(AppFixture, ValidationFlagsAreReplacedAndCancelled) {
    start();
    CancelFlag first, second;
    app->jobs.register_cancel_flag(1, first);
    app->jobs.register_cancel_flag(1, second);
    EXPECT_TRUE(first.is_set());
    EXPECT_FALSE(second.is_set());
    app->jobs.cancel(1);
    EXPECT_TRUE(second.is_set());

    // Closing a tab with a queued validation drops whatever comes back.
    app->set_tab_input(tab(), "[1]");
    clock.advance(kValidationDelay);
    app->frame_logic();
    execute_command(*app, Command::CloseTab);
    pump(50);
    EXPECT_TRUE(app->tabs.all().empty());
    EXPECT_EQ(app->tabs.active_index(), std::nullopt);
}

}  // namespace
}  // namespace tl::app
