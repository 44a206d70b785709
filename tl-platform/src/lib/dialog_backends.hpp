// The two ways of showing a file dialog.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tl::platform::detail {

struct DialogRequest {
    bool save = false;
    std::string title;
    std::string default_name;  // save only
};

struct DialogFilter {
    std::string name;
    std::vector<std::string> patterns;  // glob patterns such as "*.json"
};

// "JSON" (json, json5, jsonc, txt), then "All files" (*).
const std::vector<DialogFilter>& dialog_filters();

enum class PortalOutcome { Chosen, Cancelled, Unavailable };

struct PortalAnswer {
    PortalOutcome outcome = PortalOutcome::Unavailable;
    std::filesystem::path path;
};

// The desktop portal's FileChooser on the session bus. Unavailable when
// there is no bus or no portal answers the call; then zenity is tried.
PortalAnswer portal_file_dialog(const DialogRequest& request);

// The zenity program, started with an argument vector (never a shell).
std::optional<std::filesystem::path> zenity_file_dialog(const DialogRequest& request);

// "file:///a%20b" → "/a b"; nothing for other schemes.
std::optional<std::filesystem::path> path_from_file_uri(std::string_view uri);

}  // namespace tl::platform::detail
