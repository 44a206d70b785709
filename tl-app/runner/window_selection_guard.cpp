#include "runner/window_selection_guard.hpp"

#include <GLFW/glfw3.h>
#include <xcb/xcb.h>

#include <cstdlib>
// Xlib's interface for extensions: it replaces the conversion of an event.
// Last, as it defines macros named min and max.
#include <X11/Xlibint.h>

#include "runner/glfw_x11.hpp"

namespace tl::app::runner {

namespace {

using Convert = Bool (*)(Display*, XEvent*, xEvent*);

// The one guard: Xlib calls the conversion with the display and the event
// alone. Set and cleared with the display locked, as the conversion runs.
WindowSelectionGuard* g_guarding = nullptr;

}  // namespace

struct WindowSelectionGuard::Conversion {
    // Xlib turns each SelectionRequest it reads into an event here, with the
    // display locked. False: the event is dropped, never queued for GLFW.
    static Bool request(Display* display, XEvent* event, xEvent* wire) {
        WindowSelectionGuard* self = g_guarding;
        if (!reinterpret_cast<Convert>(self->previous_request_)(display, event, wire)) return False;
        auto* connection = static_cast<xcb_connection_t*>(self->refusals_);
        if (connection == nullptr) return False;
        const XSelectionRequestEvent& asked = event->xselectionrequest;
        xcb_selection_notify_event_t refusal{};
        refusal.response_type = XCB_SELECTION_NOTIFY;
        refusal.time = static_cast<xcb_timestamp_t>(asked.time);
        refusal.requestor = static_cast<xcb_window_t>(asked.requestor);
        refusal.selection = static_cast<xcb_atom_t>(asked.selection);
        refusal.target = static_cast<xcb_atom_t>(asked.target);
        refusal.property = XCB_NONE;
        xcb_send_event(connection, 0, refusal.requestor, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&refusal));
        xcb_flush(connection);
        // What comes back is errors for requestors that do not exist: read
        // and dropped, so they do not pile up.
        while (xcb_generic_event_t* reply = xcb_poll_for_event(connection)) std::free(reply);
        return False;
    }
    static Bool clear(Display* display, XEvent* event, xEvent* wire) {
        reinterpret_cast<Convert>(g_guarding->previous_clear_)(display, event, wire);
        return False;
    }
};

WindowSelectionGuard::WindowSelectionGuard() {
    Display* display = glfwGetX11Display();
    if (display == nullptr || g_guarding != nullptr) return;
    display_ = display;
    xcb_connection_t* connection = xcb_connect(DisplayString(display), nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
    } else {
        refusals_ = connection;
    }
    XLockDisplay(display);
    previous_request_ =
        reinterpret_cast<AnyFunction>(XESetWireToEvent(display, SelectionRequest, &Conversion::request));
    previous_clear_ = reinterpret_cast<AnyFunction>(XESetWireToEvent(display, SelectionClear, &Conversion::clear));
    g_guarding = this;
    XUnlockDisplay(display);
}

WindowSelectionGuard::~WindowSelectionGuard() {
    if (display_ == nullptr) return;
    Display* display = static_cast<Display*>(display_);
    XLockDisplay(display);
    XESetWireToEvent(display, SelectionRequest, reinterpret_cast<Convert>(previous_request_));
    XESetWireToEvent(display, SelectionClear, reinterpret_cast<Convert>(previous_clear_));
    g_guarding = nullptr;
    XUnlockDisplay(display);
    if (refusals_ != nullptr) xcb_disconnect(static_cast<xcb_connection_t*>(refusals_));
}

}  // namespace tl::app::runner
