// The hand-over watch without a window: a file renamed into the watched
// folder wakes the loop once, other files do not, and without inotify (or
// after the folder is gone) the loop looks for the file twice a second.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <thread>

#include "runner/handover_watch.hpp"

namespace tl::app::runner {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class HandoverWatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tl-handover-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        // Not there yet, as in a fresh data directory.
        file_ = root_ / "data/state/pending-open.json";
    }
    void TearDown() override { fs::remove_all(root_); }

    // Writes under another name and renames, as a later launch does.
    void hand_over(const fs::path& target) {
        const fs::path temp = target.parent_path() / "pending-open.json.x1.tmp";
        std::ofstream(temp) << "[\"/a.json\"]";
        fs::rename(temp, target);
    }
    bool wait_wake(int count, std::chrono::milliseconds timeout = 2000ms) {
        std::unique_lock lock(mutex_);
        return woken_.wait_for(lock, timeout, [&] { return wakes_ >= count; });
    }
    std::function<void()> waker() {
        return [this] {
            std::lock_guard lock(mutex_);
            ++wakes_;
            woken_.notify_all();
        };
    }

    fs::path root_;
    fs::path file_;
    std::mutex mutex_;
    std::condition_variable woken_;
    int wakes_ = 0;
};

TEST_F(HandoverWatchTest, ArrivalWakesOnce) {
    HandoverWatch watch(file_, waker());
    EXPECT_TRUE(fs::is_directory(file_.parent_path()));
    if (watch.polling()) GTEST_SKIP() << "inotify is not available here";
    EXPECT_EQ(watch.next_check(), std::nullopt);
    const Instant now = Clock::now();
    EXPECT_FALSE(watch.take_arrival(now));

    std::ofstream(file_.parent_path() / "window.json") << "{}";
    hand_over(file_.parent_path() / "other.json");
    EXPECT_FALSE(wait_wake(1, 200ms));
    hand_over(file_);
    ASSERT_TRUE(wait_wake(1));
    EXPECT_TRUE(watch.take_arrival(now));
    EXPECT_FALSE(watch.take_arrival(now));
}

TEST_F(HandoverWatchTest, PollingLooksTwiceASecond) {
    HandoverWatch watch(file_, waker(), HandoverWatch::Mode::Poll);
    EXPECT_TRUE(watch.polling());
    const Instant start = Clock::now();
    EXPECT_FALSE(watch.take_arrival(start));
    EXPECT_EQ(watch.next_check(), start + kHandoverPollInterval);
    hand_over(file_);
    // Not before the check is due; then while the file is there.
    EXPECT_FALSE(watch.take_arrival(start + 499ms));
    EXPECT_TRUE(watch.take_arrival(start + 500ms));
    EXPECT_EQ(watch.next_check(), start + 1000ms);
    fs::remove(file_);
    EXPECT_FALSE(watch.take_arrival(start + 1000ms));
    EXPECT_EQ(wakes_, 0);
}

TEST_F(HandoverWatchTest, LosingTheFolderTurnsToPolling) {
    HandoverWatch watch(file_, waker());
    if (watch.polling()) GTEST_SKIP() << "inotify is not available here";
    fs::remove_all(file_.parent_path());
    ASSERT_TRUE(wait_wake(1));
    EXPECT_TRUE(watch.polling());
    const Instant now = Clock::now();
    EXPECT_FALSE(watch.take_arrival(now));
    fs::create_directories(file_.parent_path());
    hand_over(file_);
    EXPECT_TRUE(watch.take_arrival(now + kHandoverPollInterval));
}

}  // namespace
}  // namespace tl::app::runner
