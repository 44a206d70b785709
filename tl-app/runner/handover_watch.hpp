// Notices the hand-over file that a later launch leaves for this running
// instance, so an idle window opens the files at once instead of at its next
// input. The file's folder is watched with inotify on a thread of its own,
// which wakes the event loop; where inotify cannot be used, the loop looks
// for the file every half second instead (drawing nothing unless it is there).
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <optional>
#include <thread>

#include "tl/app/app/services.hpp"

namespace tl::app::runner {

inline constexpr Millis kHandoverPollInterval{500};

class HandoverWatch {
public:
    enum class Mode { Notify, Poll };

    // Creates the file's folder (a fresh data directory has none yet) and
    // starts watching it. `wake` is called on the watching thread when the
    // file appears, and once more if the watch is lost (the folder removed),
    // after which the loop polls. `mode` Poll skips inotify.
    HandoverWatch(std::filesystem::path file, std::function<void()> wake, Mode mode = Mode::Notify);
    ~HandoverWatch();
    HandoverWatch(const HandoverWatch&) = delete;
    HandoverWatch& operator=(const HandoverWatch&) = delete;

    // On the loop's thread after each wake-up: true when the file appeared
    // since the last call (or, when polling and a check is due, when it
    // exists). The caller then draws a frame, which takes the file.
    bool take_arrival(Instant now);
    // The moment the loop must wake for the next look while polling.
    std::optional<Instant> next_check() const;
    bool polling() const { return polling_.load(std::memory_order_acquire); }

private:
    void watch(int notify_fd, int stop_fd);
    void start_polling();

    std::filesystem::path file_;
    std::function<void()> wake_;
    std::atomic<bool> arrived_{false};
    std::atomic<bool> polling_{false};
    std::optional<Instant> next_check_;
    int stop_fd_ = -1;  // written to end the watching thread
    std::thread thread_;
};

}  // namespace tl::app::runner
