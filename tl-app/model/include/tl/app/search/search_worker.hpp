// The thread of the search bar: searches run there one at a time, so that
// no pattern and no text holds the window; the interface thread hands over
// a task and takes its results as they come.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace tl::app {

using CancelToken = std::shared_ptr<std::atomic<bool>>;

class SearchWorker {
public:
    SearchWorker() = default;
    // Cancels the task under way and those waiting, and waits for the first
    // to notice (the searches read their flag inside every attempt).
    ~SearchWorker();
    SearchWorker(const SearchWorker&) = delete;
    SearchWorker& operator=(const SearchWorker&) = delete;

    // What a task is, for the tasks handed over after it.
    enum class Kind : unsigned char {
        Other,
        // A match list: the bar shows one at a time, so any later task
        // cancels it, waiting or under way (its tab starts it again when it
        // still wants it): a newer list or a replace-all never waits for an
        // older list.
        List,
        // A replace-all: the user's action is never cancelled by another
        // task (its bounds keep it short); a later task waits for it.
        Replace,
    };

    // Runs `work` after the tasks handed over before it; a task whose flag is
    // set before it starts is dropped. The thread starts with the first task.
    // Lists and replace-alls cancel the lists handed over before them.
    void post(CancelToken cancel, std::function<void()> work, Kind kind = Kind::Other);

    // How long the search bar's frame waits for its search (kSearchSlice);
    // headless tests of the bar raise it to see every answer in the frame
    // that asked for it, whatever the machine's load.
    std::chrono::nanoseconds frame_wait = std::chrono::milliseconds(6);

private:
    struct Task {
        CancelToken cancel;
        std::function<void()> work;
        Kind kind = Kind::Other;
    };
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Task> queue_;
    CancelToken current_;
    Kind current_kind_ = Kind::Other;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace tl::app
