// Start-up logic that runs before the window opens and while the runner
// builds the application object: the command line, the data purge, the
// single instance, the locale and the construction of AppState.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tl/app/app/app_state.hpp"
#include "tl/app/app/services.hpp"
#include "tl/i18n/locale.hpp"
#include "tl/platform/single_instance.hpp"

namespace tl::app {

// The window title and the runner's application name, in every language.
inline constexpr std::string_view kAppName = "Ordelle";

struct CommandLine {
    bool purge = false;
    // Existing regular files ending in .json, .json5 or .jsonc (any case),
    // made absolute, in command-line order.
    std::vector<std::filesystem::path> files;
};

// The arguments after the program's own path.
CommandLine parse_command_line(const std::vector<std::string>& args);
CommandLine parse_command_line(int argc, char** argv);

// The extension after the last "." ("" when none; a name whose only "." is
// its first character has none).
std::string file_extension(const std::filesystem::path& path);
// json, json5 or jsonc in any ASCII case.
bool has_document_extension(const std::filesystem::path& path);
// json5 or jsonc in any ASCII case (opens in the JSON5 tool).
bool has_json5_extension(const std::filesystem::path& path);

// "--purge-data": deletes the user data and logs the outcome. Exit status 0.
int run_purge();

// Takes the single-instance lock. `exit_now` is set when another instance
// holds it (the files were handed over, or the failure logged).
struct InstanceOutcome {
    bool exit_now = false;
    std::optional<platform::InstanceLock> lock;
};
InstanceOutcome settle_single_instance(const std::vector<std::filesystem::path>& files);

// The stored code when exactly zh-CN, zh-TW or en-US; else the first of the
// user's preferred locales from LANGUAGE, LC_ALL, LC_MESSAGES, LANG; else zh-CN.
i18n::Locale resolve_locale(std::string_view stored);

// Builds the application object: settings, catalogue, locale, theme (through
// host->apply_theme), window state; logs the initialisation. It needs
// neither the toolkit nor the fonts: the window builds it while its fonts
// are still being prepared.
std::unique_ptr<AppState> create_app(Services services);

// The runner's start-up closure after create_app: keeps the lock and opens
// the file arguments.
void finish_start(AppState& app, std::optional<platform::InstanceLock> lock,
                  const std::vector<std::filesystem::path>& files);

}  // namespace tl::app
