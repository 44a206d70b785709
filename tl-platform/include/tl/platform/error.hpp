// The error of every platform service, with its fixed display texts.
#pragma once

#include <cstdint>
#include <string>

namespace tl::platform {

// A file-system failure: either an operating-system error number or a
// message of the program's own (code 0).
struct IoError {
    int code = 0;
    std::string message;

    static IoError from_errno(int code);
    static IoError custom(std::string message);

    bool is_not_found() const;
    // The system's description followed by " (os error N)", or the own message.
    std::string text() const;
};

enum class PlatformErrorKind : std::uint8_t { Io, Json, Clipboard, FileTooLarge, History, SingleInstance };

struct PlatformError {
    PlatformErrorKind kind = PlatformErrorKind::Io;
    // Io: the file error's text; Json, Clipboard, History, SingleInstance: the
    // carried text; FileTooLarge: empty.
    std::string message;
    // Io: the operating-system error number (0 for the program's own errors).
    int os_error = 0;
    // FileTooLarge: the size in bytes.
    std::uint64_t size = 0;

    static PlatformError io(const IoError& error);
    static PlatformError json(std::string message);
    static PlatformError clipboard(std::string message);
    // The clipboard's failure for a text it cannot carry (bytes that are not
    // UTF-8, or a NUL).
    static PlatformError clipboard_conversion();
    static PlatformError file_too_large(std::uint64_t size);
    static PlatformError history(std::string message);
    static PlatformError single_instance(std::string message);

    // "文件读写失败：…", "JSON 处理失败：…", "剪贴板不可用：…",
    // "文件体积 N 字节超过上限", "历史记录操作失败：…", "单实例互斥量创建失败：…".
    std::string display_text() const;
};

}  // namespace tl::platform
