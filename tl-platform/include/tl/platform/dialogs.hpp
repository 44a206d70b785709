// Native open and save dialogs: the desktop portal's file chooser over the
// session bus, or the zenity program when no portal answers. Both block the
// calling (user-interface) thread until the user is done. A dialog that
// cannot be shown gives nothing, like a cancel.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace tl::platform {

// Filters, in this order: "JSON" (json, json5, jsonc, txt) and "All files" (*).
std::optional<std::filesystem::path> pick_open_file(std::string_view title);
std::optional<std::filesystem::path> pick_save_file(std::string_view title, std::string_view default_name);

}  // namespace tl::platform
