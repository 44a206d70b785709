/*
 * Works out where the application keeps its settings, data and cache, and derives each file path
 * from those three folders. env_vars_from_process gathers HOME, falling back to the password
 * database, plus the XDG and TMPDIR variables. resolve_user_dirs turns them into a UserDirs,
 * either below the home folder or, when there is no home, inside a private folder in the temporary
 * directory. If even that folder cannot be claimed, the folders stay empty and persistent is
 * false, so every path helper yields an empty path through below. purge_user_data deletes the
 * three folders and the runner's storage folder.
 */
#include "tl/platform/dirs.hpp"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "fs.hpp"
#include "tl/base/log.hpp"

namespace tl::platform {

namespace fs = std::filesystem;

namespace {

constexpr const char* kAppFolder = "travlo";

std::optional<std::string> env(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

std::optional<std::string> passwd_home() {
    // sysconf may return -1 when the system sets no limit, so 16384 bytes are used instead.
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    // A non-zero return is an error number, and a zero return with found left null means the user
    // has no entry.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr)
        return std::nullopt;
    if (found->pw_dir == nullptr || found->pw_dir[0] == '\0') return std::nullopt;
    return std::string(found->pw_dir);
}

// An XDG variable counts only when it holds an absolute path.
fs::path xdg_home(const std::optional<std::string>& value, const fs::path& home, const char* fallback) {
    // Example: with home /home/u, XDG_CONFIG_HOME="conf" gives /home/u/.config, while "/x/conf" is
    // used as it is.
    if (value && !value->empty() && (*value)[0] == '/') return fs::path(*value);
    return home / fallback;
}

// Drops ASCII whitespace and lowercases only A–Z by adding 32, so "My Runner" gives "myrunner";
// other bytes, UTF-8 included, pass through unchanged.
std::string folder_name(std::string_view app_name) {
    std::string out;
    for (char c : app_name) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f') continue;
        out.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c);
    }
    return out;
}

// The shared temporary directory may hold a folder of the same name that
// someone else made (or a symbolic link to one): use it only when it is a
// real directory of ours, private to us.
bool claim_private_folder(const fs::path& folder) {
    // An existing entry is accepted here and judged by the checks below.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat st {};
    // lstat does not follow a symbolic link, so a link fails S_ISDIR even when it points at a
    // directory.
    if (::lstat(folder.c_str(), &st) != 0) return false;
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return false;
    // Group or other permission bits are cleared; if chmod fails, the folder is refused.
    if ((st.st_mode & 077) != 0 && ::chmod(folder.c_str(), 0700) != 0) return false;
    return true;
}

}  // namespace

EnvVars env_vars_from_process() {
    EnvVars vars;
    vars.home = env("HOME");
    // An unset or empty HOME falls back to the password entry of the real user ID.
    if (!vars.home || vars.home->empty()) vars.home = passwd_home();
    vars.xdg_config_home = env("XDG_CONFIG_HOME");
    vars.xdg_data_home = env("XDG_DATA_HOME");
    vars.xdg_cache_home = env("XDG_CACHE_HOME");
    vars.tmpdir = env("TMPDIR");
    return vars;
}

UserDirs resolve_user_dirs(const EnvVars& vars) {
    UserDirs dirs;
    if (vars.home && !vars.home->empty()) {
        const fs::path home(*vars.home);
        dirs.config_dir = xdg_home(vars.xdg_config_home, home, ".config") / kAppFolder;
        // data_home is kept without the app folder so that runner_storage_dir can place runner
        // folders beside it. Example: HOME=/home/u with no XDG variables gives
        // /home/u/.config/travlo, /home/u/.local/share/travlo and /home/u/.cache/travlo.
        dirs.data_home = xdg_home(vars.xdg_data_home, home, ".local/share");
        dirs.data_dir = *dirs.data_home / kAppFolder;
        dirs.cache_dir = xdg_home(vars.xdg_cache_home, home, ".cache") / kAppFolder;
        return dirs;
    }
    // Without a home, TMPDIR or /tmp holds travlo/config, travlo/data and travlo/cache, and
    // data_home stays unset, so no runner folder is resolved.
    const fs::path tmp = vars.tmpdir && !vars.tmpdir->empty() ? fs::path(*vars.tmpdir) : fs::path("/tmp");
    const fs::path base = tmp / kAppFolder;
    if (!claim_private_folder(base)) {
        TL_LOG(Warn, "tl_platform", "临时目录中的用户数据目录不可用，设置与历史记录不会保存",
               {{"path", detail::path_text(base)}});
        // The three folders stay empty paths, and the helpers below pass them on as empty.
        dirs.persistent = false;
        return dirs;
    }
    dirs.config_dir = base / "config";
    dirs.data_dir = base / "data";
    dirs.cache_dir = base / "cache";
    return dirs;
}

UserDirs user_dirs_from_env() { return resolve_user_dirs(env_vars_from_process()); }

const fs::path& user_config_dir(const UserDirs& dirs) { return dirs.config_dir; }
const fs::path& user_data_dir(const UserDirs& dirs) { return dirs.data_dir; }
const fs::path& user_cache_dir(const UserDirs& dirs) { return dirs.cache_dir; }

namespace {
// An empty base gives an empty path, so an unset folder never turns into a relative name such as
// "settings.json".
fs::path below(const fs::path& dir, const char* name) { return dir.empty() ? fs::path() : dir / name; }
}  // namespace

fs::path settings_file(const UserDirs& dirs) { return below(dirs.config_dir, "settings.json"); }
fs::path state_dir(const UserDirs& dirs) { return below(dirs.data_dir, "state"); }
fs::path window_state_file(const UserDirs& dirs) { return below(state_dir(dirs), "window.json"); }
fs::path handover_file(const UserDirs& dirs) { return below(state_dir(dirs), "pending-open.json"); }
fs::path history_db_file(const UserDirs& dirs) { return below(dirs.data_dir, "history.db"); }
fs::path history_blob_dir(const UserDirs& dirs) { return below(dirs.cache_dir, "history"); }

// Example: data_home /home/u/.local/share and runner "My Runner" give
// /home/u/.local/share/myrunner.
std::optional<fs::path> runner_storage_dir(const UserDirs& dirs, std::string_view runner_name) {
    if (!dirs.data_home) return std::nullopt;
    return *dirs.data_home / folder_name(runner_name);
}

Result<void, PlatformError> purge_user_data(const UserDirs& dirs, std::string_view runner_name) {
    // The runner folder is added only when data_home is known.
    std::vector<fs::path> targets{dirs.config_dir, dirs.data_dir, dirs.cache_dir};
    if (auto runner = runner_storage_dir(dirs, runner_name)) targets.push_back(*runner);
    for (const fs::path& target : targets) {
        if (target.empty()) continue;
        std::error_code ec;
        // symlink_status examines a symbolic link itself rather than its target. The not_found
        // check comes before ec, so a missing folder is skipped instead of failing.
        const auto status = fs::symlink_status(target, ec);
        if (status.type() == fs::file_type::not_found) continue;
        // The loop stops at the first failure, and folders removed before it stay removed.
        if (ec) return fail(PlatformError::io(detail::io_error_from(ec)));
        fs::remove_all(target, ec);
        if (ec) return fail(PlatformError::io(detail::io_error_from(ec)));
        TL_LOG(Info, "tl_platform", "已删除用户数据目录", {{"path", detail::path_text(target)}});
    }
    return {};
}

}  // namespace tl::platform
