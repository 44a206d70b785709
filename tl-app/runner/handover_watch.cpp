/*
 * Watches the folder of the hand-over file with inotify on a thread of its own, or, failing that,
 * has the loop look for the file on a timer. Polling mode starts in three ways: Poll mode, any
 * failure while setting up inotify or the eventfd, or losing the watched folder later. The
 * watching thread sets arrived_ and calls wake_ when an arrival event names the file. The loop's
 * thread clears that flag through take_arrival and, while polling, also checks whether the file
 * exists once each interval. The destructor writes to the eventfd to end the thread, then joins
 * it.
 */
#include "runner/handover_watch.hpp"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <system_error>

#include "tl/base/log.hpp"

namespace tl::app::runner {

namespace {

constexpr const char* kTarget = "tl_app::runner";

// The file is complete when it is renamed into place or closed after writing.
constexpr std::uint32_t kArrivalEvents = IN_MOVED_TO | IN_CLOSE_WRITE;
// The folder itself went away: the watch is over.
constexpr std::uint32_t kLostEvents = IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_UNMOUNT;

}  // namespace

HandoverWatch::HandoverWatch(std::filesystem::path file, std::function<void()> wake, Mode mode)
    : file_(std::move(file)), wake_(std::move(wake)) {
    std::error_code error;
    // A failure here is only logged. If the folder is still missing, adding the watch below fails
    // and the watch falls back to polling.
    std::filesystem::create_directories(file_.parent_path(), error);
    if (error) {
        TL_LOG(Warn, kTarget, "交接文件目录创建失败",
               {{"path", file_.parent_path().string()}, {"error", error.message()}});
    }
    if (mode == Mode::Poll) {
        start_polling();
        return;
    }
    // Non-blocking, so the thread's read loop can empty the queue and stop when the queue is empty
    // instead of blocking.
    const int notify_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (notify_fd < 0 ||
        ::inotify_add_watch(notify_fd, file_.parent_path().c_str(), kArrivalEvents | kLostEvents) < 0) {
        TL_LOG(Info, kTarget, "无法监视交接文件目录，改为定时检查", {{"error", std::strerror(errno)}});
        if (notify_fd >= 0) ::close(notify_fd);
        start_polling();
        return;
    }
    // The thread's poll has no timeout, so this eventfd is the only way the destructor can end it.
    stop_fd_ = ::eventfd(0, EFD_CLOEXEC);
    if (stop_fd_ < 0) {
        ::close(notify_fd);
        start_polling();
        return;
    }
    // From here the thread owns notify_fd and closes it on exit. stop_fd_ stays with the object
    // until after the join.
    thread_ = std::thread([this, notify_fd] { watch(notify_fd, stop_fd_); });
}

HandoverWatch::~HandoverWatch() {
    if (thread_.joinable()) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(stop_fd_, &one, sizeof one);
        thread_.join();
    }
    if (stop_fd_ >= 0) ::close(stop_fd_);
}

void HandoverWatch::start_polling() { polling_.store(true, std::memory_order_release); }

void HandoverWatch::watch(int notify_fd, int stop_fd) {
    const std::string name = file_.filename().string();
    // Events differ in length: a header followed by len bytes of name, padding included. Each
    // event is read where the previous one ends.
    alignas(inotify_event) std::array<char, 4096> buffer;
    bool lost = false;
    while (!lost) {
        std::array<pollfd, 2> fds{{{notify_fd, POLLIN, 0}, {stop_fd, POLLIN, 0}}};
        // EINTR is retried. Any other failure of poll counts as a lost watch, so the loop switches
        // to polling.
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            lost = true;
            break;
        }
        // A stop request ends the thread before events are read, so it neither wakes the loop nor
        // switches to polling.
        if (fds[1].revents != 0) break;
        bool arrived = false;
        for (;;) {
            const ssize_t length = ::read(notify_fd, buffer.data(), buffer.size());
            if (length <= 0) break;
            for (ssize_t at = 0; at < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
                if ((event->mask & kLostEvents) != 0) lost = true;
                // Only events naming the file count, and events about the folder itself carry no
                // name. For example, a file renamed onto the name arrives as IN_MOVED_TO, while
                // writes to any other file are ignored.
                if ((event->mask & kArrivalEvents) != 0 && event->len > 0 && name == event->name) arrived = true;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        // A batch gives at most one wake-up, however many events match.
        if (arrived) {
            arrived_.store(true, std::memory_order_release);
            wake_();
        }
    }
    ::close(notify_fd);
    if (lost) {
        TL_LOG(Info, kTarget, "交接文件目录已不可监视，改为定时检查", {{"path", file_.parent_path().string()}});
        // The wake lets the loop ask next_check and arm its timer.
        start_polling();
        wake_();
    }
}

// The exchange reports each arrival from the thread once.
bool HandoverWatch::take_arrival(Instant now) {
    bool found = arrived_.exchange(false, std::memory_order_acq_rel);
    if (polling()) {
        // The first call while polling only schedules a check and does not look yet. With calls at
        // 0 ms and 520 ms, the file is checked at 520 ms and the next check is due at 1020 ms.
        if (!next_check_) next_check_ = now + kHandoverPollInterval;
        if (now >= *next_check_) {
            next_check_ = now + kHandoverPollInterval;
            std::error_code error;
            // An error from exists counts as absent. If found is already true, the file is not
            // checked, but the next check is still moved forward.
            found = found || std::filesystem::exists(file_, error);
        }
    }
    return found;
}

std::optional<Instant> HandoverWatch::next_check() const {
    // Outside polling the loop sets no deadline for this. While polling, there is none until the
    // first take_arrival.
    if (!polling()) return std::nullopt;
    return next_check_;
}

}  // namespace tl::app::runner
