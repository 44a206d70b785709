#include "runner/same_time_presses.hpp"

#include <GLFW/glfw3.h>

#include <cstdlib>
#include <string_view>
// Xlib's interface for extensions: it replaces the conversion of an event.
// Last, as it defines macros named min and max.
#include <X11/Xlibint.h>

#include "runner/glfw_x11.hpp"

namespace tl::app::runner {

namespace {

using Convert = Bool (*)(Display*, XEvent*, xEvent*);

// An input-method server named for Xlib: it may hand presses back with their
// time stamps, which GLFW's skipping exists to hide.
bool input_method_server_named() {
    const char* modifiers = std::getenv("XMODIFIERS");
    if (modifiers == nullptr) return false;
    const std::string_view text(modifiers);
    return !text.empty() && text != "@im=none" && text != "@im=local";
}

// The one watching object: Xlib calls the conversion with the display and
// the event alone. Set and cleared with the display locked, as the
// conversion runs.
SameTimePresses* g_watching = nullptr;

}  // namespace

unsigned long distinct_press_time(unsigned long time, unsigned long last) {
    // GLFW's own test, in its unsigned arithmetic: the first press of a key
    // always counts, a later one only when its time is after the last.
    const unsigned long diff = time - last;
    if (diff == time || (diff > 0 && diff < (1UL << 31))) return time;
    return last + 1;
}

struct SameTimePresses::Conversion {
    // Xlib turns each key press that it reads off the connection into an
    // event here, with the display locked, before anyone can take it.
    static Bool key_press(Display* display, XEvent* event, xEvent* wire) {
        SameTimePresses* self = g_watching;
        const Bool kept = reinterpret_cast<Convert>(self->previous_)(display, event, wire);
        if (kept && event->type == KeyPress && event->xkey.window == self->window_ && event->xkey.keycode < 256) {
            unsigned long& last = self->last_time_[event->xkey.keycode];
            event->xkey.time = distinct_press_time(event->xkey.time, last);
            last = event->xkey.time;
        }
        return kept;
    }
};

SameTimePresses::SameTimePresses(GLFWwindow* window) {
    Display* display = glfwGetX11Display();
    if (display == nullptr || input_method_server_named() || g_watching != nullptr) return;
    display_ = display;
    window_ = glfwGetX11Window(window);
    XLockDisplay(display);
    previous_ = reinterpret_cast<AnyFunction>(XESetWireToEvent(display, KeyPress, &Conversion::key_press));
    g_watching = this;
    XUnlockDisplay(display);
}

SameTimePresses::~SameTimePresses() {
    if (display_ == nullptr) return;
    Display* display = static_cast<Display*>(display_);
    XLockDisplay(display);
    XESetWireToEvent(display, KeyPress, reinterpret_cast<Convert>(previous_));
    g_watching = nullptr;
    XUnlockDisplay(display);
}

}  // namespace tl::app::runner
