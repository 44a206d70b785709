// A descriptor that other threads write to wake the event wait: the runner
// waits on the window system's connection itself (see same_time_presses),
// and GLFW's own empty event does not reach that connection.
#pragma once

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

namespace tl::app::runner {

class WakeFd {
public:
    WakeFd() : fd_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}
    ~WakeFd() {
        if (fd_ >= 0) ::close(fd_);
    }
    WakeFd(const WakeFd&) = delete;
    WakeFd& operator=(const WakeFd&) = delete;

    int fd() const { return fd_; }
    void wake() const {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(fd_, &one, sizeof one);
    }

private:
    int fd_ = -1;
};

}  // namespace tl::app::runner
