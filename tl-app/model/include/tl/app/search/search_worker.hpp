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

    // Runs `work` after the tasks handed over before it; a task whose flag is
    // set before it starts is dropped. The thread starts with the first task.
    // A task that `supersedes` (a match list: the bar shows one at a time)
    // cancels the earlier such tasks, waiting or under way, so that a list
    // never waits for another tab's; a replace-all is never cancelled so.
    void post(CancelToken cancel, std::function<void()> work, bool supersedes = false);

    // How long the search bar's frame waits for its search (kSearchSlice);
    // headless tests of the bar raise it to see every answer in the frame
    // that asked for it, whatever the machine's load.
    std::chrono::nanoseconds frame_wait = std::chrono::milliseconds(6);

private:
    struct Task {
        CancelToken cancel;
        std::function<void()> work;
        bool supersedes = false;
    };
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Task> queue_;
    CancelToken current_;
    bool current_supersedes_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace tl::app
