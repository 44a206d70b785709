/*
 * Handles process start. Arguments become either a purge request or a list of existing document
 * files. An instance lock decides whether this process runs or hands those files to a running
 * instance and exits. The interface locale comes from stored settings or the environment, and the
 * application state is then built. finish_start takes the AppState that create_app returns,
 * together with the lock that settle_single_instance kept.
 */
#include "tl/app/app/startup.hpp"

#include <cstdlib>
#include <system_error>

#include "tl/app/app/font_scale.hpp"
#include "tl/app/lib/text.hpp"
#include "tl/base/log.hpp"
#include "tl/base/unicode.hpp"
#include "tl/platform/single_instance.hpp"

namespace tl::app {

using i18n::Locale;
using platform::InstanceLock;

// The text after the last dot of the file name: "a.tar.gz" gives "gz". A name with no dot, a dot
// only at the start (".json"), or a trailing dot ("name.") gives an empty string.
std::string file_extension(const std::filesystem::path& path) {
    const std::string name = path.filename().native();
    if (name.empty() || name == "." || name == "..") return {};
    std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0) return {};
    return name.substr(dot + 1);
}

bool has_document_extension(const std::filesystem::path& path) {
    std::string ext = file_extension(path);
    // Non-UTF-8 extensions are refused before lowering, so "JSON5" is accepted as "json5".
    if (ext.empty() || !unicode::is_valid_utf8(ext)) return false;
    ext = ascii_lower(std::move(ext));
    return ext == "json" || ext == "json5" || ext == "jsonc";
}

// Treats "jsonc" as JSON5 as well, while plain "json" is left out.
bool has_json5_extension(const std::filesystem::path& path) {
    std::string ext = file_extension(path);
    if (ext.empty() || !unicode::is_valid_utf8(ext)) return false;
    ext = ascii_lower(std::move(ext));
    return ext == "json5" || ext == "jsonc";
}

// "--purge-data" anywhere wins and drops all files. Otherwise each argument with a document
// extension that names a regular file is kept in argument order, duplicates included; all other
// arguments are ignored.
CommandLine parse_command_line(const std::vector<std::string>& args) {
    CommandLine line;
    for (const std::string& arg : args) {
        if (arg == "--purge-data") {
            line.purge = true;
            line.files.clear();
            return line;
        }
    }
    for (const std::string& arg : args) {
        std::filesystem::path path(arg);
        if (!has_document_extension(path)) continue;
        std::error_code error;
        // The error_code overload turns a missing file or a stat failure into a skip instead of an
        // exception.
        if (!std::filesystem::is_regular_file(path, error)) continue;
        // Absolute, so a running instance (with another working directory)
        // and the recent-file list see the same file.
        std::filesystem::path absolute = std::filesystem::absolute(path, error);
        // If the absolute path cannot be made, the path as given is kept.
        line.files.push_back(error ? path : absolute);
    }
    return line;
}

CommandLine parse_command_line(int argc, char** argv) {
    std::vector<std::string> args;
    // Starts at 1 to leave out the program name.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return parse_command_line(args);
}

int run_purge() {
    auto purged = platform::purge_user_data(platform::user_dirs_from_env(), kAppName);
    if (purged) {
        TL_LOG(Info, "tl_app", "用户数据已彻底清理");
    } else {
        TL_LOG(Error, "tl_app", "用户数据清理失败", {{"error", purged.error().display_text()}});
    }
    // Exit status is 0 whether or not the purge succeeded; a failure shows only in the log.
    return 0;
}

// There are three outcomes. If the lock cannot be created, there is neither a lock nor exit_now,
// and this process runs alongside others. If the lock is held here, it is kept. If another
// instance holds it, the files are forwarded and exit_now is set, even when forwarding fails.
InstanceOutcome settle_single_instance(const std::vector<std::filesystem::path>& files) {
    InstanceOutcome outcome;
    const platform::UserDirs dirs = platform::user_dirs_from_env();
    auto lock = platform::acquire_instance_lock(platform::instance_identifier(dirs));
    if (!lock) {
        TL_LOG(Warn, "tl_app", "单实例锁创建失败，按多实例模式继续启动", {{"error", lock.error().display_text()}});
        return outcome;
    }
    if (lock->has_value()) {
        outcome.lock = std::move(*lock);
        return outcome;
    }
    outcome.exit_now = true;
    auto forwarded = platform::forward_open_requests(dirs, files);
    if (!forwarded) {
        TL_LOG(Warn, "tl_app", "二次启动参数转发失败", {{"error", forwarded.error().display_text()}});
    }
    return outcome;
}

// A stored code that parses wins. Otherwise the first non-empty variable decides alone: for
// LANGUAGE="de:en" only "de" is tried, and if that tag does not parse the result is ZhCn without
// looking at LANG.
Locale resolve_locale(std::string_view stored) {
    if (auto locale = i18n::locale_from_code(stored)) return *locale;
    // The first preferred locale of the environment, in precedence order.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (!value || !*value) continue;
        std::string_view text(value);
        // LANGUAGE may list several, separated by ':'; the first counts.
        text = text.substr(0, text.find(':'));
        if (text.empty()) continue;
        if (auto locale = i18n::parse_locale_tag(text)) return *locale;
        return Locale::ZhCn;
    }
    return Locale::ZhCn;
}

// Settings are loaded before the locale is resolved, because a stored locale takes precedence. The
// theme is applied to the host before the window state is read.
std::unique_ptr<AppState> create_app(Services services) {
    AppInit init;
    init.dirs = platform::user_dirs_from_env();
    init.settings = platform::load_settings(platform::settings_file(init.dirs));
    init.catalogue = i18n::Catalog::load();
    Locale locale = resolve_locale(init.settings.locale);
    init.catalogue.current = locale;
    std::string stored_theme = init.settings.theme;
    // Writes the resolved locale back as its code, so the settings hold a valid code even when
    // they stored none.
    init.settings.locale = std::string(i18n::locale_code(locale));
    services.host->apply_theme(theme_choice_from_text(init.settings.theme), snap_font_scale(init.settings.font_scale));
    init.window = platform::load_window_state(init.dirs);
    TL_LOG(Info, "tl_app::app", "应用初始化完成",
           {{"locale", std::string(i18n::locale_code(locale))}, {"theme", stored_theme}});
    return std::make_unique<AppState>(std::move(init), services);
}

// The lock, which may be empty, is handed over before any file opens.
void finish_start(AppState& app, std::optional<InstanceLock> lock, const std::vector<std::filesystem::path>& files) {
    app.set_instance_lock(std::move(lock));
    for (const auto& path : files) app.open_path(path);
}

}  // namespace tl::app
