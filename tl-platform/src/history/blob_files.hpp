// The history's text files: one file per large entry in the blob folder,
// named "{tool}-{pid}-{nanoseconds}.txt", and nothing else, inside the folder
// or out of it, is ever read or deleted.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tl/base/result.hpp"
#include "tl/platform/error.hpp"

namespace tl::platform::detail {

// The tool key as the first part of a file name: every character (not every
// byte) other than an ASCII letter or digit becomes "_".
std::string blob_tool_part(std::string_view tool);

// True for a name the store gives its files: "{tool part}-{digits}-{digits}.txt".
bool is_blob_file_name(std::string_view name);

// The names of the store's own files in `blob_dir` (regular files with the
// store's kind of name; nothing when the folder is missing or unreadable).
std::vector<std::string> list_blob_files(const std::filesystem::path& blob_dir);

// Whether the process that named a blob file (the process id in its name)
// may still be adding its entry: another process of that id is running.
bool blob_writer_may_run(std::string_view name);

// Writes a new blob file in `dir` (created with its parents); never replaces
// an existing one (two entries in the same clock tick get distinct names).
Result<std::filesystem::path, IoError> write_blob(const std::filesystem::path& dir, std::string_view tool,
                                                  std::string_view content);

// The text of one of the store's own files: only a regular file directly
// inside `blob_dir` whose name has the store's pattern is read (a row may
// name any path); anything else is an Io error saying why. FileTooLarge
// above the text-file limit, Io for bytes that are not UTF-8.
Result<std::string, PlatformError> read_blob(const std::filesystem::path& blob_dir, const std::filesystem::path& path);

}  // namespace tl::platform::detail
