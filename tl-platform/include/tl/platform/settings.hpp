// The settings file (settings.json) and the window-state file (window.json).
//
// Reading never fails: a missing file gives the defaults silently; a file
// that cannot be read, or holds anything but a valid record (wrong type or
// range, a repeated key, trailing content), gives the defaults and a warning
// (target tl_platform::config). A record may be an object or an array of its
// values in key order. Writing replaces the file atomically (an unnamed file
// in the same folder, flushed, named and renamed over the target) with
// two-space indentation, keys in record order and a trailing LF.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tl/base/result.hpp"
#include "tl/platform/dirs.hpp"
#include "tl/platform/error.hpp"

namespace tl::platform {

struct EditorSettings {
    bool show_line_numbers = true;  // "showLineNumbers"
    bool word_wrap = false;         // "wordWrap"
    std::uint8_t tab_size = 2;      // "tabSize"

    bool operator==(const EditorSettings&) const = default;
};

struct HistorySettings {
    bool enabled = true;              // "enabled"
    std::uint64_t max_records = 500;  // "maxRecords": entries kept per tool

    bool operator==(const HistorySettings&) const = default;
};

struct Settings {
    std::uint32_t schema_version = 1;       // "schemaVersion"; a stored 0 reads as 1
    std::string locale = "zh-CN";           // "locale"
    std::string theme = "system";           // "theme"
    float font_scale = 1.0f;                // "fontScale"
    std::uint8_t indent_size = 2;           // "indentSize"
    bool sort_keys = false;                 // "sortKeys"
    std::vector<std::string> recent_files;  // "recentFiles", newest first
    std::uint64_t max_recent_files = 10;    // "maxRecentFiles"
    EditorSettings editor;                  // "editor"
    HistorySettings history;                // "history"

    bool operator==(const Settings&) const = default;
};

struct WindowState {
    float width = 1280.0f;
    float height = 800.0f;
    bool maximized = false;
    std::optional<float> x;
    std::optional<float> y;

    bool operator==(const WindowState&) const = default;
};

// An empty path means "not persisted": loading gives the defaults, saving
// fails with Io. Saving over a settings file that cannot be read or parsed
// first keeps its bytes beside it, under a name no file holds yet:
// "settings.json.bak", then "settings.json.bak.1", ".bak.2", ... (at most ten
// backups, the oldest numbered one removed first; a warning names the new
// one). When they cannot be kept, the file is not replaced and the error is
// returned.
Settings load_settings(const std::filesystem::path& path);
Result<void, PlatformError> save_settings(const std::filesystem::path& path, const Settings& settings);

// window.json in the folder state of the data directory.
WindowState load_window_state(const UserDirs& dirs);
Result<void, PlatformError> save_window_state(const UserDirs& dirs, const WindowState& state);

// The file texts as written (pretty layout plus LF); Json when a float is not
// finite.
Result<std::string, PlatformError> settings_to_text(const Settings& settings);
Result<std::string, PlatformError> window_state_to_text(const WindowState& state);

}  // namespace tl::platform
