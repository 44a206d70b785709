/*
 * Builds the package's error values. An IoError holds either an errno code or, with code 0, a
 * custom message, and the PlatformError factories set a kind plus a message, an OS code or a file
 * size. display_text turns a PlatformError into user-facing text chosen by its kind.
 */
#include "tl/platform/error.hpp"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>

namespace tl::platform {

IoError IoError::from_errno(int code) { return IoError{code, {}}; }

IoError IoError::custom(std::string message) { return IoError{0, std::move(message)}; }

// Custom errors carry code 0, so they never count as not found.
bool IoError::is_not_found() const { return code == ENOENT; }

std::string IoError::text() const {
    // Code 0 marks a custom error, whose message is returned unchanged.
    if (code == 0) return message;
    char buffer[256];
    // The GNU strerror_r returns the text, which may or may not live in buffer.
    const char* description = strerror_r(code, buffer, sizeof buffer);
    // Yields the system description followed by "(os error N)".
    return fmt::format("{} (os error {})", description, code);
}

PlatformError PlatformError::io(const IoError& error) {
    PlatformError e;
    e.kind = PlatformErrorKind::Io;
    e.message = error.text();
    // os_error keeps the errno value, or 0 for a custom error.
    e.os_error = error.code;
    return e;
}

PlatformError PlatformError::json(std::string message) {
    return PlatformError{PlatformErrorKind::Json, std::move(message)};
}

PlatformError PlatformError::clipboard(std::string message) {
    return PlatformError{PlatformErrorKind::Clipboard, std::move(message)};
}

PlatformError PlatformError::clipboard_conversion() {
    return clipboard(
        "The image or the text that was about the be transferred to/from the clipboard could not be converted to the "
        "appropriate format.");
}

// No message is set here; display_text builds the text from size alone.
PlatformError PlatformError::file_too_large(std::uint64_t size) {
    PlatformError e;
    e.kind = PlatformErrorKind::FileTooLarge;
    e.size = size;
    return e;
}

PlatformError PlatformError::history(std::string message) {
    return PlatformError{PlatformErrorKind::History, std::move(message)};
}

PlatformError PlatformError::single_instance(std::string message) {
    return PlatformError{PlatformErrorKind::SingleInstance, std::move(message)};
}

std::string PlatformError::display_text() const {
    switch (kind) {
        case PlatformErrorKind::Io: return fmt::format("文件读写失败：{}", message);
        case PlatformErrorKind::Json: return fmt::format("JSON 处理失败：{}", message);
        case PlatformErrorKind::Clipboard: return fmt::format("剪贴板不可用：{}", message);
        case PlatformErrorKind::FileTooLarge: return fmt::format("文件体积 {} 字节超过上限", size);
        case PlatformErrorKind::History: return fmt::format("历史记录操作失败：{}", message);
        case PlatformErrorKind::SingleInstance: return fmt::format("单实例互斥量创建失败：{}", message);
    }
    // Reached only for a kind value outside the listed enumerators.
    return message;
}

}  // namespace tl::platform
