// Selection events that reach the window's own X connection (GLFW's). The
// program's clipboard lives on a connection of its own (x11_selection), so
// no window of GLFW's ever owns a selection; yet any X client can send a
// SelectionRequest or SelectionClear to them. GLFW answers a request from a
// clipboard text it never got (a null pointer) and the process ends with
// every tab.
//
// Each such event is taken as Xlib reads it off the connection, before GLFW
// can see it: a request is refused (a SelectionNotify with property None,
// sent over a small connection of the guard's own, since the window's is
// locked while its events are read) and a clear is dropped.
#pragma once

namespace tl::app::runner {

class WindowSelectionGuard {
public:
    // Guards GLFW's display (initialised, X11); inactive otherwise, and for
    // a second guard at a time: Xlib's event conversion has no place for our
    // data.
    WindowSelectionGuard();
    ~WindowSelectionGuard();
    WindowSelectionGuard(const WindowSelectionGuard&) = delete;
    WindowSelectionGuard& operator=(const WindowSelectionGuard&) = delete;

    bool active() const { return display_ != nullptr; }

private:
    struct Conversion;
    using AnyFunction = void (*)();

    void* display_ = nullptr;                 // Display*, kept opaque to callers; none: inactive
    void* refusals_ = nullptr;                // xcb_connection_t* the refusals go out on; none: dropped only
    AnyFunction previous_request_ = nullptr;  // Xlib's own conversions
    AnyFunction previous_clear_ = nullptr;
};

}  // namespace tl::app::runner
