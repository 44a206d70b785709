#include "runner/x_errors.hpp"

#include <X11/Xlib.h>

#include <string>

#include "tl/base/log.hpp"

namespace tl::app::runner {

namespace {

int log_x_error(Display* display, XErrorEvent* event) {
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

}  // namespace tl::app::runner
