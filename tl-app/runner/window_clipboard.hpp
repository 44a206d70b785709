// Plain text on the system clipboard, through the window's GLFW connection:
// the application's Clipboard service. Under X11 the window owns the
// selection and serves the text from the event loop while it runs.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "tl/app/services.hpp"
#include "tl/platform/error.hpp"

struct GLFWwindow;

namespace tl::app::runner {

// The clipboard failure of a GLFW error code ("剪贴板不可用：" and the
// clipboard facility's message).
platform::PlatformError clipboard_error(int glfw_code, const char* description);

class WindowClipboard final : public Clipboard {
public:
    explicit WindowClipboard(GLFWwindow* window) : window_(window) {}
    // Empty on success, else the display text of the Clipboard error. Text
    // holding a NUL or bytes that are not UTF-8 cannot be handed over.
    std::optional<std::string> copy_text(std::string_view text) override;

private:
    GLFWwindow* window_;
};

}  // namespace tl::app::runner
