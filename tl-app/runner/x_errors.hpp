// Xlib's handlers of the window's own connection. Xlib's default handler of
// a protocol error (a request the server refused: a window that went away,
// a size it would not take) writes a report and ends the process, and every
// open tab with it. Ours logs the error and the window goes on. An I/O error
// (the server is gone) cannot be survived: Xlib ends the process after the
// handler returns, which only logs it.
#pragma once

struct GLFWwindow;

namespace tl::app::runner {

// Installs our handlers. The error handler is one per process and GLFW sets
// its own around some of its calls: this is called again after anything
// that may have replaced it (cheap when nothing did).
void keep_x_error_handlers();

// True once the window system has refused a request on `window`'s X window
// because it no longer exists: another program destroyed it. The window is
// then closed, as if the user had, rather than drawn into nothing for ever.
bool window_destroyed(GLFWwindow* window);

}  // namespace tl::app::runner
