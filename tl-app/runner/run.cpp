/*
 * Runs the whole program and turns its outcome into an exit status. It parses the command line,
 * handles purge and the single-instance check, then runs the window with the application client.
 * Status 0 means a normal end or an early exit; 1 means a runner error, which is printed to
 * stderr.
 */
#include "tl/app/run.hpp"

#include <cstdio>
#include <string>

#include "runner/app_client.hpp"
#include "runner/embedded_assets.hpp"
#include "runner/runner.hpp"
#include "runner/window_icon.hpp"
#include "tl/app/app/startup.hpp"
#include "tl/base/log.hpp"
#include "tl/platform/dirs.hpp"
#include "tl/platform/settings.hpp"

namespace tl::app {
namespace {

runner::WindowOptions window_options(const platform::UserDirs& dirs) {
    runner::WindowOptions options;
    options.title = std::string(kAppName);
    options.stored = platform::load_window_state(dirs);
    options.icon = runner::load_window_icon(runner::embedded_window_icon());
    options.state_dir = platform::runner_storage_dir(dirs, kAppName);
    // Only persistent user dirs get a hand-over file. Otherwise the runner starts no watch.
    if (dirs.persistent) options.handover_file = platform::handover_file(dirs);
    return options;
}

}  // namespace

int run(int argc, char** argv) {
    log::init_from_env();
    CommandLine command_line = parse_command_line(argc, argv);
    if (command_line.purge) return run_purge();

    InstanceOutcome instance = settle_single_instance(command_line.files);
    // Ends with status 0 before any window or font work starts.
    if (instance.exit_now) return 0;

    runner::Runner runner(std::string(kAppName), window_options(platform::user_dirs_from_env()));
    auto error = runner.run(
        [&](runner::Runner& r) { return runner::make_app_client(r, std::move(instance.lock), command_line.files); });
    if (error) {
        std::fprintf(stderr, "Error: %s\n", error->c_str());
        return 1;
    }
    return 0;
}

}  // namespace tl::app
