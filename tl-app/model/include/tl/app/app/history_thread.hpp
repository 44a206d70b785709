// The history's writes off the interface thread. One thread with a
// connection of its own takes the adds (with their pruning), deletes and
// clears in the order they were asked for, and in its idle time gives the
// pages they freed back to the file system in short steps, then empties the
// write-ahead log. The interface thread reads through its own connection;
// what a queued write removes is hidden from those reads at once.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tl/app/state/tab_text.hpp"
#include "tl/platform/dirs.hpp"
#include "tl/platform/error.hpp"
#include "tl/platform/history.hpp"

namespace tl::app {

enum class HistoryWriteKind : std::uint8_t { Add, Erase, Clear };

// A finished delete or clear. (An add's failure is only logged, by the
// writer itself.)
struct HistoryWriteDone {
    HistoryWriteKind kind = HistoryWriteKind::Erase;
    std::int64_t id = 0;  // Erase: the entry
    std::optional<platform::PlatformError> error;
};

class HistoryWriter {
public:
    // At closing, queued writes are finished and their space given back for
    // at most this long; then the running statement is interrupted (its
    // changes rolled back) and what is still queued is dropped with a
    // warning.
    static constexpr std::chrono::milliseconds kClosingGrace{2000};
    // Free pages given back per step (8 MB of 4 KB pages), so that a write
    // asked for meanwhile waits for one short step at most.
    static constexpr std::uint32_t kReclaimPages = 2048;

    // Opens a store of its own on its thread (a connection used by that
    // thread only), so that opening costs the interface thread nothing.
    // When that fails, every write fails with the opening's error.
    explicit HistoryWriter(platform::UserDirs dirs);
    ~HistoryWriter();
    HistoryWriter(const HistoryWriter&) = delete;
    HistoryWriter& operator=(const HistoryWriter&) = delete;

    void add(std::string tool, std::string title, SharedText content, std::uint64_t max_records);
    void erase(std::int64_t id);
    void clear();

    // The deletes and clears finished since the last call, in the order asked.
    std::vector<HistoryWriteDone> take_done();
    // Deletes or clears whose outcome has not been taken yet.
    bool busy() const;
    // Blocks until every queued write has run and the space they freed is
    // given back (tests and benches; never on a frame).
    void wait_until_idle();

    // What the writes not yet finished remove, fixed while this view lives:
    // a read made under it agrees with it, because a write that commits
    // meanwhile publishes its outcome only after the view is gone.
    class Pending {
    public:
        // A clear is on its way: every entry there is now goes.
        bool clearing() const { return writer_->clearing_ > 0; }
        bool hides(std::int64_t id) const { return clearing() || writer_->erasing_.count(id) > 0; }
        // Entries a read may find that hides() drops.
        std::size_t erasing() const { return writer_->erasing_.size(); }

    private:
        friend class HistoryWriter;
        explicit Pending(const HistoryWriter& writer) : writer_(&writer), lock_(writer.mutex_) {}
        const HistoryWriter* writer_;
        std::unique_lock<std::mutex> lock_;
    };
    Pending pending() const { return Pending(*this); }

private:
    struct Task {
        HistoryWriteKind kind = HistoryWriteKind::Add;
        std::int64_t id = 0;
        std::string tool;
        std::string title;
        SharedText content;
        std::uint64_t max_records = 0;
    };

    void enqueue(Task task);
    void run();
    HistoryWriteDone perform(const Task& task);
    // Gives one step of free pages back; empties the log after the last.
    // Returns whether more steps are due.
    bool reclaim_step();

    platform::UserDirs dirs_;
    // Set once by the thread, under the mutex, before it writes.
    std::optional<platform::HistoryStore> store_;
    std::optional<platform::PlatformError> open_error_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;     // work for the thread
    std::condition_variable settled_;  // a write finished, or the thread ended
    std::deque<Task> queue_;
    bool running_ = false;                 // a task taken from the queue is not published yet
    std::map<std::int64_t, int> erasing_;  // entry -> deletes not finished
    int clearing_ = 0;
    std::vector<HistoryWriteDone> done_;
    std::size_t outcomes_due_ = 0;  // deletes and clears asked for and not taken
    bool reclaim_due_ = true;       // pages an earlier run left free are given back too
    bool unsettled_ = false;        // written since the log was last emptied (the thread's own)
    bool closing_ = false;
    bool abandoned_ = false;
    bool ended_ = false;
    std::thread thread_;
};

}  // namespace tl::app
