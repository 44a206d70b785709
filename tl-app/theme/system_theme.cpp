/*
 * Works out whether the desktop prefers a dark theme by asking up to three sources in turn and
 * taking the first that answers. probe_system_dark checks GTK_THEME first. Next it reads the
 * desktop portal's colour-scheme setting over the user session bus with sd-bus. Last it runs
 * gsettings as a child process and hands its output to parse_color_scheme. The bus call is capped
 * at 0.3 s and the child wait at 0.5 s, so one probe can block its caller for nearly a second.
 */
#include "theme/system_theme.hpp"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <string>

// Passed to posix_spawnp so that gsettings runs with this process's environment.
extern char** environ;

namespace tl::app::theme {
namespace {

// A substring test, so the quotes and trailing newline that gsettings prints around its answer do
// not matter.
bool contains(std::string_view text, std::string_view word) { return text.find(word) != std::string_view::npos; }

// Output of `gsettings get org.gnome.desktop.interface color-scheme`, or
// nothing when the tool is missing, fails or takes longer than half a second.
std::optional<std::string> read_gsettings_color_scheme() {
    // The child writes its stdout into fds[1], and the parent reads from fds[0].
    int fds[2];
    if (pipe(fds) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's stdout becomes the pipe's write end and its copy of the read end is closed. Its
    // stderr goes to /dev/null.
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // Writable arrays, because posix_spawnp takes non-const argument strings.
    char arg0[] = "gsettings", arg1[] = "get", arg2[] = "org.gnome.desktop.interface", arg3[] = "color-scheme";
    char* argv[] = {arg0, arg1, arg2, arg3, nullptr};
    pid_t pid = 0;
    // Searches PATH, so a missing tool shows up as a non-zero return.
    const int spawned = posix_spawnp(&pid, "gsettings", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops its own write end at once. While it held one, read would never see end of
    // file after the child exits.
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        return std::nullopt;
    }
    std::string out;
    // The deadline is fixed once, and each poll waits only for the time left, so several partial
    // reads together stay within 500 ms.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    bool timed_out = false;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timed_out = true;
            break;
        }
        pollfd p{fds[0], POLLIN, 0};
        const int ready = poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        // Zero means the time ran out. Any other poll error ends the loop without counting as a
        // timeout.
        if (ready <= 0) {
            timed_out = ready == 0;
            break;
        }
        char buffer[256];
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        out.append(buffer, static_cast<std::size_t>(n));
        // Stops after more than 4096 bytes, because the answer is one short word.
        if (out.size() > 4096) break;
    }
    close(fds[0]);
    // A hung child is killed first, so the waitpid below cannot block on it.
    if (timed_out) kill(pid, SIGKILL);
    int status = 0;
    // Reaps the child, retrying after signals, so no zombie process is left.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A timeout, death by signal or non-zero exit discards the output, even output that was
    // already read.
    if (timed_out || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return out;
}

// The desktop portal's appearance setting: 1 prefers dark, 2 prefers light,
// 0 says nothing. Nothing as well when there is no session bus or portal.
std::optional<std::uint32_t> read_portal_color_scheme() {
    // No user session bus means no answer from this source.
    sd_bus* bus = nullptr;
    if (sd_bus_open_user(&bus) < 0 || bus == nullptr) return std::nullopt;
    // 300,000 µs is 0.3 s, so an absent portal cannot stall the probe for long.
    sd_bus_set_method_call_timeout(bus, 300'000);  // microseconds
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* reply = nullptr;
    std::optional<std::uint32_t> value;
    if (sd_bus_call_method(bus, "org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop",
                           "org.freedesktop.portal.Settings", "Read", &error, &reply, "ss",
                           "org.freedesktop.appearance", "color-scheme") >= 0) {
        // The value comes as a variant, from older portals as a variant
        // inside a variant.
        int depth = 0;
        while (depth < 2 && sd_bus_message_enter_container(reply, 'v', nullptr) > 0) ++depth;
        // If the innermost value is not a uint32, the read fails and value stays empty.
        std::uint32_t scheme = 0;
        if (sd_bus_message_read_basic(reply, 'u', &scheme) > 0) value = scheme;
    }
    // The error, the reply and the bus are released on both the success and the failure path.
    sd_bus_error_free(&error);
    sd_bus_message_unref(reply);
    sd_bus_flush_close_unref(bus);
    return value;
}

}  // namespace

// "prefer-dark" is checked first. An answer with neither word, such as "'default'\n", gives
// nothing.
std::optional<bool> parse_color_scheme(std::string_view answer) {
    if (contains(answer, "prefer-dark")) return true;
    if (contains(answer, "prefer-light")) return false;
    return std::nullopt;
}

std::optional<bool> probe_system_dark() {
    // A non-empty GTK_THEME decides on its own, and the bus and gsettings are not asked.
    // "Adwaita:dark" gives dark, "Adwaita" gives light.
    if (const char* gtk = std::getenv("GTK_THEME"); gtk != nullptr && *gtk != '\0') {
        const std::string_view name(gtk);
        if (contains(name, ":dark") || contains(name, "-dark") || contains(name, "-Dark")) return true;
        return false;
    }
    // Portal value 0 falls through to gsettings, as a missing portal does. 1 gives dark, and any
    // other non-zero value gives light.
    if (auto scheme = read_portal_color_scheme(); scheme && *scheme != 0) return *scheme == 1;
    // A gsettings answer without a preference word ends the probe with nothing.
    if (auto answer = read_gsettings_color_scheme()) return parse_color_scheme(*answer);
    return std::nullopt;
}

}  // namespace tl::app::theme
