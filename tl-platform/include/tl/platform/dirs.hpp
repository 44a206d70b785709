// Per-user directories and the purge of everything the program keeps.
//
// Paths are computed from a UserDirs value that the application builds once
// from the environment (user_dirs_from_env) and passes to every service that
// touches a per-user file; tests build their own from EnvVars.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "tl/base/result.hpp"
#include "tl/platform/error.hpp"

namespace tl::platform {

// The environment that decides the directories.
struct EnvVars {
    std::optional<std::string> home;  // the home directory, when one can be found
    std::optional<std::string> xdg_config_home;
    std::optional<std::string> xdg_data_home;
    std::optional<std::string> xdg_cache_home;
    std::optional<std::string> tmpdir;
};

// HOME (or, when it is unset or empty, the password database entry of the
// real user), the XDG base-directory variables and TMPDIR.
EnvVars env_vars_from_process();

struct UserDirs {
    std::filesystem::path config_dir;  // settings.json
    std::filesystem::path data_dir;    // history.db, state/
    std::filesystem::path cache_dir;   // history/
    // The XDG data home, where the GUI runner keeps its own folder; absent when
    // no home directory could be found.
    std::optional<std::filesystem::path> data_home;
    // False when there is no home directory and the fallback folder under the
    // temporary directory is not safely ours: then the three paths are empty
    // and nothing is read or written.
    bool persistent = true;
};

// The folder `travlo` in each XDG home (relative XDG values are ignored), or,
// without a home directory, the folders config, data and cache below
// $TMPDIR/travlo (else /tmp/travlo). In that case the folder travlo is
// created with mode 0700 and used only when it is a real directory owned by
// this user; otherwise a warning is logged and `persistent` is false.
UserDirs resolve_user_dirs(const EnvVars& env);
UserDirs user_dirs_from_env();

const std::filesystem::path& user_config_dir(const UserDirs& dirs);
const std::filesystem::path& user_data_dir(const UserDirs& dirs);
const std::filesystem::path& user_cache_dir(const UserDirs& dirs);

// The files kept in those directories (empty paths when not persistent).
std::filesystem::path settings_file(const UserDirs& dirs);      // config/settings.json
std::filesystem::path state_dir(const UserDirs& dirs);          // data/state
std::filesystem::path window_state_file(const UserDirs& dirs);  // data/state/window.json
std::filesystem::path handover_file(const UserDirs& dirs);      // data/state/pending-open.json
std::filesystem::path history_db_file(const UserDirs& dirs);    // data/history.db
std::filesystem::path history_blob_dir(const UserDirs& dirs);   // cache/history

// The folder where the GUI runner named `runner_name` keeps its own state:
// the name lower-cased with white space removed, in the XDG data home.
// Absent without a home directory.
std::optional<std::filesystem::path> runner_storage_dir(const UserDirs& dirs, std::string_view runner_name);

// Removes the configuration, data and cache directories and the runner's
// storage folder, in that order. A missing directory is skipped; each removed
// one is logged (INFO, tl_platform). The first other failure stops the purge
// and is returned as Io.
Result<void, PlatformError> purge_user_data(const UserDirs& dirs, std::string_view runner_name);

}  // namespace tl::platform
