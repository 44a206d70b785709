// The history's own thread: it holds the one connection to the store and
// does everything that touches it, so that no frame waits for the database,
// its lock or a text file. It opens the store when it starts (then removes
// the text files no entry names) and, when that failed, again at each
// request. Requests run one at a time in the order asked: adds (with their
// pruning), lists, reads of one entry's text (with the line starts of a
// large one, as a file read for opening has them), deletes and clears. Each
// gives an outcome, taken by the interface thread in the same order. In its
// idle time the thread gives the pages that deletes freed back to the file
// system in short steps, then empties the write-ahead log.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tl/app/state/tab_text.hpp"
#include "tl/app/views/line_index.hpp"
#include "tl/platform/dirs.hpp"
#include "tl/platform/error.hpp"
#include "tl/platform/history.hpp"

namespace tl::app {

enum class HistoryTaskKind : std::uint8_t { Add, List, Read, Erase, Clear };

// What one request came to.
struct HistoryOutcome {
    HistoryTaskKind kind = HistoryTaskKind::Add;
    std::uint64_t ticket = 0;                   // the number the request was given
    std::int64_t id = 0;                        // Read, Erase: the entry
    std::vector<platform::HistoryRecord> rows;  // List
    std::string text;                           // Read: the entry's whole text
    LineIndex lines;                            // Read: a large text's line starts (large_text_lines)
    std::optional<platform::PlatformError> error;
    // The store could not be opened (error says why): nothing was done.
    bool store_failed = false;
};

class HistoryThread {
public:
    // At closing, queued writes are finished and their space given back for
    // at most this long; then the running statement is interrupted (its
    // changes rolled back) and what is still queued is dropped with a
    // warning. Lists and reads still queued are dropped at once.
    static constexpr std::chrono::milliseconds kClosingGrace{2000};
    // Free pages given back per step (8 MB of 4 KB pages), so that a request
    // made meanwhile waits for one short step at most.
    static constexpr std::uint32_t kReclaimPages = 2048;

    explicit HistoryThread(platform::UserDirs dirs);
    ~HistoryThread();
    HistoryThread(const HistoryThread&) = delete;
    HistoryThread& operator=(const HistoryThread&) = delete;

    // Each returns the request's ticket, which its outcome carries.
    std::uint64_t add(std::string tool, std::string title, SharedText content, std::uint64_t max_records);
    std::uint64_t list(std::optional<std::string> query, std::uint64_t limit);
    std::uint64_t read(std::int64_t id);
    std::uint64_t erase(std::int64_t id);
    std::uint64_t clear();

    // The outcomes finished since the last call, in the order asked.
    std::vector<HistoryOutcome> take_outcomes();
    // Requests whose outcome has not been taken yet (an add's too: a store
    // it found unopenable is what the history page shows).
    bool busy() const;
    // Blocks until the store has been opened (or tried), every queued
    // request has run and the space freed is given back (tests and benches;
    // never on a frame).
    void wait_until_idle();

private:
    struct Task {
        HistoryTaskKind kind = HistoryTaskKind::Add;
        std::uint64_t ticket = 0;
        std::int64_t id = 0;
        std::string tool;
        std::string title;  // Add: the title; List: the query
        bool has_query = false;
        SharedText content;
        std::uint64_t count = 0;  // Add: records kept per tool; List: the limit
    };

    std::uint64_t enqueue(Task task);
    void run();
    // Opens the store unless it is open; the opening's failure when it fails.
    std::optional<platform::PlatformError> open_store();
    HistoryOutcome perform(Task& task);
    // Gives one step of free pages back; empties the log after the last.
    // Returns whether more steps are due.
    bool reclaim_step();

    platform::UserDirs dirs_;
    // Set (under the mutex) and used by the thread only; closing may
    // interrupt it.
    std::optional<platform::HistoryStore> store_;
    bool swept_ = false;  // the unnamed text files were looked for
    // Cuts short a wait for another connection's lock while opening.
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::condition_variable wake_;     // work for the thread
    std::condition_variable settled_;  // a request finished, or the thread ended
    std::deque<Task> queue_;
    std::uint64_t next_ticket_ = 1;
    bool started_ = false;  // the opening at start is over
    bool running_ = false;  // a task taken from the queue is not published yet
    std::vector<HistoryOutcome> done_;
    std::size_t outcomes_due_ = 0;  // requests made whose outcome was not taken
    bool reclaim_due_ = true;       // pages an earlier run left free are given back too
    bool unsettled_ = false;        // written since the log was last emptied (the thread's own)
    bool closing_ = false;
    bool abandoned_ = false;
    bool ended_ = false;
    std::thread thread_;
};

}  // namespace tl::app
