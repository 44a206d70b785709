// The user's files read and written off the interface thread. One thread
// takes the reads and writes in the order they were asked for, so files
// opened together open in that order and two saves of one file land in the
// order they were made; the interface thread takes the outcomes at a frame
// and applies each in one short step.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "tl/app/state/tab_text.hpp"
#include "tl/app/views/line_index.hpp"
#include "tl/base/result.hpp"
#include "tl/platform/error.hpp"

namespace tl::app {

// A file read for opening: its text, or why it could not be read, and the
// line starts of a large text (large_text_lines).
struct FileRead {
    std::filesystem::path path;
    Result<std::string, platform::PlatformError> text = std::string();
    LineIndex lines;
    // A dropped item that is not a regular file (a folder, a FIFO, a
    // device): its content is dropped text for the active tab rather than a
    // file to open, and a failure is a failed read.
    bool dropped_content = false;
};

// A save that went through or failed.
struct FileWritten {
    std::filesystem::path path;
    std::uint64_t tab_id = 0;
    // The tab's generation when the save was asked for: an edit made since
    // is not in the file.
    std::uint64_t generation = 0;
    std::optional<platform::PlatformError> error;
};

using FileOutcome = std::variant<FileRead, FileWritten>;

class FileWorker {
public:
    FileWorker() = default;
    // Saves still queued are written first, since the user was told nothing
    // yet and expects the file; reads still queued are dropped.
    ~FileWorker();
    FileWorker(const FileWorker&) = delete;
    FileWorker& operator=(const FileWorker&) = delete;

    // The thread starts with the first request.
    void read(std::filesystem::path path);
    // An item dropped on the window: looked at and read here like any file,
    // never by the frame (a FIFO, a device or a path on a slow mount could
    // hold it); one that is not a regular file comes back as dropped content.
    void read_dropped(std::filesystem::path path);
    // Writes the very bytes given (held, not copied, while the write waits).
    void write(std::filesystem::path path, SharedText text, std::uint64_t tab_id, std::uint64_t generation);

    // The outcomes that arrived since the last call, in the order asked.
    std::vector<FileOutcome> take_done();
    // Requests whose outcome has not been taken yet.
    bool busy() const { return outstanding_ > 0; }
    // The path of the tab's latest save whose outcome has not been taken.
    std::optional<std::filesystem::path> saving_to(std::uint64_t tab_id) const;
    // Blocks until every request has run (tests and benches; never on a
    // frame).
    void wait_until_idle();

private:
    struct Task {
        std::filesystem::path path;
        SharedText text;  // null for a read
        std::uint64_t tab_id = 0;
        std::uint64_t generation = 0;
        bool dropped = false;  // a read of an item dropped on the window
    };
    struct Saving {
        std::size_t count = 0;
        std::filesystem::path latest;
    };
    void post(Task task);
    void run();
    static FileOutcome perform(Task task);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Task> queue_;
    std::vector<FileOutcome> done_;
    bool running_ = false;
    bool stopping_ = false;
    std::thread thread_;
    // The interface thread's own count and saves, untouched by the worker.
    std::size_t outstanding_ = 0;
    std::map<std::uint64_t, Saving> saving_;
};

}  // namespace tl::app
