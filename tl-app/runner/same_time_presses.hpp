// Key presses that GLFW would drop on X11. With an input context, GLFW skips
// a press whose time stamp is not after the previous press of the same key,
// to hide presses an input-method server hands back twice. Automation tools
// and remote desktops send keys within one millisecond, and events sent to a
// window carry no time at all, so "BackSpace BackSpace" would erase one
// character.
//
// Each press of the window is seen as Xlib takes it off the connection, in
// the order GLFW later reads it, and one that GLFW would take for a
// duplicate gets the next time stamp after its key's last press. GLFW then
// reports it like any other press, in its place and with its character.
// Watching the queue before GLFW reads it instead misses the presses that
// arrive while GLFW reads.
//
// Only where no input-method server is named (XMODIFIERS): a server's own
// duplicates carry the same time stamps and must stay skipped.
#pragma once

#include <array>

struct GLFWwindow;

namespace tl::app::runner {

// The time stamp GLFW is to see for a press at `time` when the same key was
// last pressed at `last` (0: not yet): `time` when GLFW takes it as a new
// press (after `last`, within half the 32-bit clock), else `last` + 1.
unsigned long distinct_press_time(unsigned long time, unsigned long last);

class SameTimePresses {
public:
    // Inactive off X11 and where an input-method server is named. One
    // window at a time: Xlib's event conversion has no place for our data.
    explicit SameTimePresses(GLFWwindow* window);
    ~SameTimePresses();
    SameTimePresses(const SameTimePresses&) = delete;
    SameTimePresses& operator=(const SameTimePresses&) = delete;

private:
    struct Conversion;
    using AnyFunction = void (*)();

    void* display_ = nullptr;  // Display*, kept opaque to callers; none: inactive
    unsigned long window_ = 0;
    AnyFunction previous_ = nullptr;  // Xlib's own conversion of a key press
    // Per key code, the time stamp of its last press as GLFW will see it.
    // Written while Xlib holds the display's lock.
    std::array<unsigned long, 256> last_time_{};
};

}  // namespace tl::app::runner
