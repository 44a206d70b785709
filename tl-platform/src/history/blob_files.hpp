// The history's text files: one file per large entry in the blob folder,
// named "{tool}-{pid}-{nanoseconds}.txt", and nothing else of the folder is
// ever touched.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "tl/base/result.hpp"
#include "tl/platform/error.hpp"

namespace tl::platform::detail {

// The tool key as the first part of a file name: every character (not every
// byte) other than an ASCII letter or digit becomes "_".
std::string blob_tool_part(std::string_view tool);

// True for a name the store gives its files: "{tool part}-{digits}-{digits}.txt".
bool is_blob_file_name(std::string_view name);

// Writes a new blob file in `dir` (created with its parents); never replaces
// an existing one (two entries in the same clock tick get distinct names).
Result<std::filesystem::path, IoError> write_blob(const std::filesystem::path& dir, std::string_view tool,
                                                  std::string_view content);

}  // namespace tl::platform::detail
