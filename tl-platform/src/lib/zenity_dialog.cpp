/*
 * Shows a file chooser by running zenity with options built from the request, then reads the
 * chosen path from its standard output through a pipe. A failed spawn, a non-zero exit (as on
 * cancel) or empty output gives no path.
 */
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "dialog_backends.hpp"

extern char** environ;

namespace tl::platform::detail {

std::optional<std::filesystem::path> zenity_file_dialog(const DialogRequest& request) {
    std::vector<std::string> args{"zenity", "--file-selection", "--title=" + request.title};
    if (request.save) {
        args.emplace_back("--save");
        args.emplace_back("--confirm-overwrite");
        args.push_back("--filename=" + request.default_name);
    }
    for (const auto& filter : dialog_filters()) {
        // Example: filter "Text" with patterns *.txt and *.md gives "--file-filter=Text | *.txt
        // *.md".
        std::string argument = "--file-filter=" + filter.name + " |";
        for (const auto& pattern : filter.patterns) argument += " " + pattern;
        args.push_back(std::move(argument));
    }
    std::vector<char*> argv;
    // argv points into the strings of args, which must outlive the spawn call.
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);

    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Both pipe ends are close-on-exec, so the dup2 copy on standard output is the only one the
    // child keeps.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    pid_t pid = 0;
    const int spawned = ::posix_spawnp(&pid, "zenity", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    // The parent closed its write end above, so read reaches end of file once zenity exits; on a
    // failed spawn the read end is closed too.
    if (spawned != 0) {
        ::close(out[0]);
        return std::nullopt;
    }
    std::string output;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        output.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(out[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r')) output.pop_back();
    // Trailing line breaks have been trimmed, so a bare newline counts as no choice.
    if (output.empty()) return std::nullopt;
    return std::filesystem::path(output);
}

}  // namespace tl::platform::detail
