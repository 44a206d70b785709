// Key presses that GLFW drops on X11. With an input context, GLFW skips a
// press whose time stamp equals the previous press of the same key, to hide
// presses an input-method server hands back twice. Automation tools and
// remote desktops send keys within one millisecond, so "BackSpace
// BackSpace" would erase one character. Before GLFW reads the queue, this
// looks at the presses waiting there (without taking them) and remembers
// the ones GLFW will skip; the runner then feeds each in its place: before
// the next press GLFW reports, or after the events are read.
//
// Only where no input-method server is named (XMODIFIERS): a server's own
// duplicates carry the same time stamps and must stay skipped.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

struct GLFWwindow;

namespace tl::app::runner {

class SameTimePresses {
public:
    // A press GLFW skipped: its GLFW key and modifier bits.
    struct Press {
        int key = 0;
        int mods = 0;
    };

    // Inactive off X11 and where an input-method server is named.
    explicit SameTimePresses(GLFWwindow* window);
    bool active() const { return display_ != nullptr; }

    // Waits up to `seconds` for events (none when some are queued) or for
    // `wake_fd` to become readable (then drains it), then notes the queued
    // presses. Call, then glfwPollEvents().
    void wait_and_scan(double seconds, int wake_fd);
    // Notes the queued presses without waiting.
    void scan();
    // For a press GLFW reported (its scan code): the skipped presses queued
    // before it.
    std::vector<Press> before(int scancode);
    // After glfwPollEvents(): the skipped presses not yet handed out.
    std::vector<Press> rest();

private:
    friend struct SameTimePressesScan;
    struct Queued {
        std::uint8_t keycode = 0;
        unsigned int state = 0;
        bool skipped = false;  // GLFW will not report it
    };
    void note(std::uint8_t keycode, unsigned long time, unsigned int state);
    Press press_of(const Queued& queued) const;

    void* display_ = nullptr;  // Display*, kept opaque to callers
    unsigned long window_ = 0;
    std::deque<Queued> queued_;
    std::array<unsigned long, 256> last_time_{};
    std::array<int, 256> key_of_code_{};
};

}  // namespace tl::app::runner
