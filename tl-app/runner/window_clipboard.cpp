#include "runner/window_clipboard.hpp"

#include <GLFW/glfw3.h>

#include <fmt/format.h>

#include "tl/base/unicode.hpp"

namespace tl::app::runner {

namespace {

constexpr const char* kNotAvailable =
    "The clipboard contents were not available in the requested format or the clipboard is empty.";
constexpr const char* kNotSupported = "The selected clipboard is not supported with the current system configuration.";
constexpr const char* kConversion =
    "The image or the text that was about the be transferred to/from the clipboard could not be converted to the "
    "appropriate format.";

}  // namespace

platform::PlatformError clipboard_error(int glfw_code, const char* description) {
    using platform::PlatformError;
    switch (glfw_code) {
        case GLFW_FORMAT_UNAVAILABLE: return PlatformError::clipboard(kNotAvailable);
        case GLFW_NOT_INITIALIZED:
        case GLFW_API_UNAVAILABLE: return PlatformError::clipboard(kNotSupported);
        default:
            return PlatformError::clipboard(fmt::format("Unknown error while interacting with the clipboard: {}",
                                                        description != nullptr ? description : "GLFW error"));
    }
}

std::optional<std::string> WindowClipboard::copy_text(std::string_view text) {
    // GLFW takes a NUL-terminated UTF-8 string: anything else cannot be
    // handed over unchanged.
    if (text.find('\0') != std::string_view::npos || unicode::find_utf8_problem(text))
        return platform::PlatformError::clipboard(kConversion).display_text();
    glfwGetError(nullptr);  // forget errors of earlier calls
    const std::string owned(text);
    glfwSetClipboardString(window_, owned.c_str());
    const char* description = nullptr;
    if (const int code = glfwGetError(&description); code != GLFW_NO_ERROR)
        return clipboard_error(code, description).display_text();
    return std::nullopt;
}

}  // namespace tl::app::runner
