// Reading and writing the user's text files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "tl/base/result.hpp"
#include "tl/platform/error.hpp"

namespace tl::platform {

// The largest file read_text_file accepts (64 MiB).
inline constexpr std::uint64_t kMaxTextFileBytes = 67'108'864;

// The content as UTF-8 (a byte-order mark stays part of it). FileTooLarge
// above the limit; Io for anything else, including bytes that are not UTF-8
// and files that are not regular files (never more than the limit plus one
// byte is read, and a FIFO or device never blocks).
Result<std::string, PlatformError> read_text_file(const std::filesystem::path& path);

// Creates missing parent folders, then replaces the file atomically: the text
// goes to an unnamed file in the same folder, is flushed to disk, named and
// renamed over the target, so a crash during the write leaves neither a
// short document nor a stray file. An existing file keeps its permissions; a
// symbolic link is followed and its target replaced.
Result<void, PlatformError> write_text_file(const std::filesystem::path& path, std::string_view text);

}  // namespace tl::platform
