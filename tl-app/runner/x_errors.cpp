#include "runner/x_errors.hpp"

#include <X11/Xlib.h>

#include <atomic>
#include <string>

#include "runner/glfw_x11.hpp"
#include "tl/base/log.hpp"

namespace tl::app::runner {

namespace {

// The last window or drawable the server called missing. Xlib's handler is
// one per process and gets no context of ours, so this is where it can tell.
std::atomic<unsigned long> g_missing_resource{0};

int log_x_error(Display* display, XErrorEvent* event) {
    if (event->error_code == BadWindow || event->error_code == BadDrawable) {
        // Once is enough: the loop ends on it and would otherwise log the same
        // refusal every frame.
        if (g_missing_resource.exchange(event->resourceid) == event->resourceid) return 0;
    }
    char text[256] = {};
    XGetErrorText(display, event->error_code, text, sizeof text);
    TL_LOG(Warn, "tl_app::runner", "窗口系统拒绝了一个请求",
           {{"error", text},
            {"request", std::to_string(static_cast<int>(event->request_code)) + "." +
                            std::to_string(static_cast<int>(event->minor_code))},
            {"resource", std::to_string(event->resourceid)}});
    return 0;
}

int log_io_error(Display*) {
    TL_LOG(Error, "tl_app::runner", "与窗口系统的连接已断开");
    return 0;  // Xlib ends the process
}

}  // namespace

void keep_x_error_handlers() {
    const XErrorHandler previous = XSetErrorHandler(log_x_error);
    if (previous == log_x_error) return;
    XSetIOErrorHandler(log_io_error);
}

bool window_destroyed(GLFWwindow* window) {
    const unsigned long missing = g_missing_resource.load();
    return missing != 0 && missing == glfwGetX11Window(window);
}

}  // namespace tl::app::runner
