/*
 * Runs file reads and writes on one background thread, started on the first request. The interface
 * thread posts tasks into a mutex-guarded queue. The thread performs them one at a time, in order,
 * and appends each outcome to a done list that take_done hands back. Per-tab save counts, kept
 * only on the posting side, let saving_to report where a pending save is going. On destruction,
 * queued reads are dropped but queued writes still finish before the thread is joined.
 */
#include "tl/app/app/file_worker.hpp"

#include <cerrno>
#include <new>
#include <system_error>
#include <utility>

#include "tl/app/state/tab.hpp"
#include "tl/platform/text_file.hpp"

namespace tl::app {

namespace {

// Reading or writing ran out of memory: the file's failure, as the system
// words it; the program and the tabs go on.
platform::PlatformError out_of_memory() { return platform::PlatformError::io(platform::IoError::from_errno(ENOMEM)); }

}  // namespace

FileWorker::~FileWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        // Reads (tasks without text) are dropped and writes stay, so every requested save reaches
        // the disk before the join.
        std::erase_if(queue_, [](const Task& task) { return !task.text; });
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void FileWorker::read(std::filesystem::path path) { post(Task{std::move(path), nullptr, 0, 0, false}); }

void FileWorker::read_dropped(std::filesystem::path path) { post(Task{std::move(path), nullptr, 0, 0, true}); }

void FileWorker::write(std::filesystem::path path, SharedText text, std::uint64_t tab_id, std::uint64_t generation) {
    // The count and latest path per tab are touched without the lock, so write, take_done and
    // saving_to must be called from the same thread.
    Saving& saving = saving_[tab_id];
    ++saving.count;
    saving.latest = path;
    post(Task{std::move(path), std::move(text), tab_id, generation, false});
}

void FileWorker::post(Task task) {
    ++outstanding_;
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(task));
        // The thread starts with the first task and lives until destruction.
        if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    }
    wake_.notify_one();
}

std::vector<FileOutcome> FileWorker::take_done() {
    std::vector<FileOutcome> done;
    {
        std::lock_guard lock(mutex_);
        done.swap(done_);
    }
    outstanding_ -= done.size();
    for (const FileOutcome& outcome : done) {
        const auto* written = std::get_if<FileWritten>(&outcome);
        if (written == nullptr) continue;
        auto it = saving_.find(written->tab_id);
        // A tab's entry goes once its last write is reported. Example: saves to a.json and then
        // b.json give count 2 with latest b.json, then count 1, then no entry.
        if (it != saving_.end() && --it->second.count == 0) saving_.erase(it);
    }
    return done;
}

std::optional<std::filesystem::path> FileWorker::saving_to(std::uint64_t tab_id) const {
    auto it = saving_.find(tab_id);
    if (it == saving_.end()) return std::nullopt;
    return it->second.latest;
}

void FileWorker::wait_until_idle() {
    std::unique_lock lock(mutex_);
    // Waits for the queue to drain and the running task to finish; their outcomes may still sit in
    // done_ until take_done.
    idle_.wait(lock, [&] { return queue_.empty() && !running_; });
}

FileOutcome FileWorker::perform(Task task) {
    if (task.text) {
        FileWritten result{task.path, task.tab_id, task.generation, std::nullopt};
        try {
            auto written = platform::write_text_file(task.path, *task.text);
            if (!written) result.error = std::move(written.error());
        } catch (const std::bad_alloc&) {
            result.error = out_of_memory();
        }
        // The bytes go back to whoever else holds them (the tab) or are
        // freed here, not on the interface thread.
        task.text.reset();
        return result;
    }
    FileRead read{task.path, std::string(), {}, false};
    try {
        if (task.dropped) {
            std::error_code error;
            // A path whose type cannot be read counts as not regular, so its read is treated as
            // dropped content.
            read.dropped_content = !std::filesystem::is_regular_file(task.path, error);
        }
        read.text = platform::read_text_file(task.path);
        if (read.text) read.lines = large_text_lines(read.text.value());
    } catch (const std::bad_alloc&) {
        read.text = fail(out_of_memory());
    }
    return read;
}

void FileWorker::run() {
    for (;;) {
        Task task;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            // The queue is empty before the loop returns: the destructor left only writes, and all
            // of them run first.
            if (queue_.empty()) return;  // stopping, and every save is written
            task = std::move(queue_.front());
            queue_.pop_front();
            // running_ covers the task while the lock is released, so wait_until_idle cannot
            // return between the pop and the outcome.
            running_ = true;
        }
        FileOutcome outcome = perform(std::move(task));
        {
            std::lock_guard lock(mutex_);
            done_.push_back(std::move(outcome));
            running_ = false;
        }
        idle_.notify_all();
    }
}

}  // namespace tl::app
