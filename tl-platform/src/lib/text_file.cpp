/*
 * Reads and writes whole UTF-8 text files. Reading is capped at kMaxTextFileBytes and maps size
 * and I/O failures to PlatformError kinds; writing creates missing parent folders, then replaces
 * the file atomically.
 */
#include "tl/platform/text_file.hpp"

#include "fs.hpp"
#include "tl/base/unicode.hpp"

namespace tl::platform {

Result<std::string, PlatformError> read_text_file(const std::filesystem::path& path) {
    auto bytes = detail::read_file_bounded(path, kMaxTextFileBytes);
    if (!bytes) {
        if (bytes.error().too_large) return fail(PlatformError::file_too_large(*bytes.error().too_large));
        return fail(PlatformError::io(bytes.error().io));
    }
    // Invalid UTF-8 is reported as an I/O error whose message gives the byte position.
    if (auto bad = unicode::find_utf8_problem(*bytes)) return fail(PlatformError::io(IoError::custom(bad->message())));
    return std::move(*bytes);
}

Result<void, PlatformError> write_text_file(const std::filesystem::path& path, std::string_view text) {
    if (auto made = detail::create_parent_dirs(path); !made) return fail(PlatformError::io(made.error()));
    if (auto written = detail::atomic_write(path, text); !written) return fail(PlatformError::io(written.error()));
    return {};
}

}  // namespace tl::platform
