#include "runner/same_time_presses.hpp"

#include <GLFW/glfw3.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <string_view>

// GLFW's native access on X11, declared here: its own header for it also
// pulls in the RandR extension's headers, which nothing else here needs.
extern "C" {
Display* glfwGetX11Display(void);
Window glfwGetX11Window(GLFWwindow* window);
}

namespace tl::app::runner {

namespace {

Display* display_of(void* display) { return static_cast<Display*>(display); }

// An input-method server named for Xlib: it may hand presses back with their
// time stamps, which GLFW's skipping exists to hide.
bool input_method_server_named() {
    const char* modifiers = std::getenv("XMODIFIERS");
    if (modifiers == nullptr) return false;
    const std::string_view text(modifiers);
    return !text.empty() && text != "@im=none" && text != "@im=local";
}

// GLFW's own reading of the modifier bits of an X key event.
int mods_of(unsigned int state) {
    int mods = 0;
    if (state & ShiftMask) mods |= GLFW_MOD_SHIFT;
    if (state & ControlMask) mods |= GLFW_MOD_CONTROL;
    if (state & Mod1Mask) mods |= GLFW_MOD_ALT;
    if (state & Mod4Mask) mods |= GLFW_MOD_SUPER;
    return mods;
}

}  // namespace

struct SameTimePressesScan {
    SameTimePresses* self;
    Window window;

    // Looks at every queued event and takes none.
    static Bool look(Display*, XEvent* event, XPointer arg) {
        auto* scan = reinterpret_cast<SameTimePressesScan*>(arg);
        if (event->type == KeyPress && event->xkey.window == scan->window && event->xkey.keycode < 256) {
            scan->self->note(static_cast<std::uint8_t>(event->xkey.keycode), event->xkey.time, event->xkey.state);
        }
        return False;
    }
};

SameTimePresses::SameTimePresses(GLFWwindow* window) {
    Display* display = glfwGetX11Display();
    if (display == nullptr || input_method_server_named()) return;
    display_ = display;
    window_ = glfwGetX11Window(window);
    for (int key = GLFW_KEY_SPACE; key <= GLFW_KEY_LAST; ++key) {
        const int code = glfwGetKeyScancode(key);
        if (code > 0 && code < 256 && key_of_code_[static_cast<std::size_t>(code)] == 0) {
            key_of_code_[static_cast<std::size_t>(code)] = key;
        }
    }
}

void SameTimePresses::wait_and_scan(double seconds, int wake_fd) {
    Display* display = display_of(display_);
    if (XPending(display) == 0) {
        pollfd fds[2] = {{ConnectionNumber(display), POLLIN, 0}, {wake_fd, POLLIN, 0}};
        ::poll(fds, 2, static_cast<int>(std::ceil(seconds * 1000.0)));
        if (fds[1].revents & POLLIN) {
            std::uint64_t count = 0;
            [[maybe_unused]] const ssize_t n = ::read(wake_fd, &count, sizeof count);
        }
    }
    scan();
}

void SameTimePresses::scan() {
    Display* display = display_of(display_);
    XEventsQueued(display, QueuedAfterReading);
    SameTimePressesScan scan{this, static_cast<Window>(window_)};
    XEvent taken;
    XCheckIfEvent(display, &taken, &SameTimePressesScan::look, reinterpret_cast<XPointer>(&scan));
}

void SameTimePresses::note(std::uint8_t keycode, unsigned long time, unsigned int state) {
    // GLFW reports a press only when its time is after the key's last one.
    const unsigned long diff = time - last_time_[keycode];
    const bool reported = diff == time || (diff > 0 && diff < (1UL << 31));
    last_time_[keycode] = time;
    queued_.push_back({keycode, state, !reported});
}

SameTimePresses::Press SameTimePresses::press_of(const Queued& queued) const {
    return {key_of_code_[queued.keycode], mods_of(queued.state)};
}

std::vector<SameTimePresses::Press> SameTimePresses::before(int scancode) {
    std::vector<Press> skipped;
    std::size_t at = 0;
    while (at < queued_.size() && (queued_[at].skipped || queued_[at].keycode != scancode)) ++at;
    // A press that came in after the scan: nothing to match it with.
    if (at == queued_.size()) return skipped;
    for (std::size_t i = 0; i < at; ++i) {
        if (queued_[i].skipped) skipped.push_back(press_of(queued_[i]));
    }
    queued_.erase(queued_.begin(), queued_.begin() + static_cast<std::ptrdiff_t>(at + 1));
    return skipped;
}

std::vector<SameTimePresses::Press> SameTimePresses::rest() {
    std::vector<Press> skipped;
    for (const Queued& queued : queued_) {
        if (queued.skipped) skipped.push_back(press_of(queued));
    }
    queued_.clear();
    return skipped;
}

}  // namespace tl::app::runner
