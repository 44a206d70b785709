// Plain text on the system clipboard, through GLFW.
#pragma once

#include <string_view>

#include "tl/base/result.hpp"
#include "tl/platform/error.hpp"

struct GLFWwindow;

namespace tl::platform {

// Sets the clipboard's plain-text content. `window` is the application's
// GLFW window; with none, GLFW is initialised here (on the main thread) and
// stays initialised so that the text can still be served. Under X11 the
// owner serves the text from its event loop (glfwPollEvents/glfwWaitEvents).
// Failures are Clipboard with the clipboard facility's message.
Result<void, PlatformError> copy_to_clipboard(std::string_view text, GLFWwindow* window = nullptr);

}  // namespace tl::platform
