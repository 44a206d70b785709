/*
 * Copies text to the system clipboard through GLFW. Text that GLFW cannot take unchanged is
 * rejected, and GLFW's error codes become clipboard PlatformErrors with fixed messages.
 */
#include "tl/platform/clipboard.hpp"

#include <GLFW/glfw3.h>

#include <fmt/format.h>

#include "tl/base/unicode.hpp"

namespace tl::platform {

namespace {

constexpr const char* kNotAvailable =
    "The clipboard contents were not available in the requested format or the clipboard is empty.";
constexpr const char* kNotSupported = "The selected clipboard is not supported with the current system configuration.";
constexpr const char* kConversion =
    "The image or the text that was about the be transferred to/from the clipboard could not be converted to the "
    "appropriate format.";

// Format-unavailable, not-initialised and API-unavailable get fixed texts. Any other code keeps
// GLFW's own description, or "GLFW error" when GLFW gives none.
PlatformError from_glfw(int code, const char* description) {
    switch (code) {
        case GLFW_FORMAT_UNAVAILABLE: return PlatformError::clipboard(kNotAvailable);
        case GLFW_NOT_INITIALIZED:
        case GLFW_API_UNAVAILABLE: return PlatformError::clipboard(kNotSupported);
        default:
            return PlatformError::clipboard(fmt::format("Unknown error while interacting with the clipboard: {}",
                                                        description != nullptr ? description : "GLFW error"));
    }
}

}  // namespace

Result<void, PlatformError> copy_to_clipboard(std::string_view text, GLFWwindow* window) {
    // GLFW takes a NUL-terminated UTF-8 string: anything else cannot be
    // handed over unchanged.
    if (text.find('\0') != std::string_view::npos || unicode::find_utf8_problem(text))
        return fail(PlatformError::clipboard(kConversion));
    glfwGetError(nullptr);  // forget errors of earlier calls
    // Without a window GLFW is initialised here first. A failed init's error is cleared so a later
    // call does not see it.
    if (window == nullptr && glfwInit() != GLFW_TRUE) {
        glfwGetError(nullptr);
        return fail(PlatformError::clipboard(kNotSupported));
    }
    // A string_view need not be NUL-terminated, so a terminated copy is passed.
    const std::string owned(text);
    glfwSetClipboardString(window, owned.c_str());
    const char* description = nullptr;
    // The error is read after the call because glfwSetClipboardString returns nothing. The reset
    // at the top keeps an older error from being blamed on this call.
    if (const int code = glfwGetError(&description); code != GLFW_NO_ERROR)
        return fail(from_glfw(code, description));
    return {};
}

}  // namespace tl::platform
