// The program in a real window: an X server of its own (Xvfb) with Mesa's
// software renderer, a fresh home folder per test, and the X tools xdotool
// and ImageMagick's import to find, wake, photograph and close the window.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tl/platform/single_instance.hpp"

extern char** environ;

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

std::string read_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Finds a program on PATH; an empty result means it is not installed.
std::string which(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path != nullptr ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        const fs::path candidate = fs::path(dir) / name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
    return {};
}

struct Process {
    pid_t pid = -1;
};

// Starts a program with exactly the given environment; output goes to files.
Process spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env, const fs::path& out,
              const fs::path& err, const fs::path& cwd) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    std::vector<char*> args, envp;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    Process p;
    if (posix_spawn(&p.pid, argv[0].c_str(), &actions, nullptr, args.data(), envp.data()) != 0) p.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return p;
}

// The exit status, or nothing when the process is still running at the deadline.
std::optional<int> wait_exit(Process& p, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(p.pid, &status, WNOHANG);
        if (done == p.pid) {
            p.pid = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(20ms);
    }
}

void stop(Process& p) {
    if (p.pid <= 0) return;
    // Only a child that is still running is killed: a copy of a process
    // that a test already waited for holds a pid that may be reused.
    int status = 0;
    if (waitpid(p.pid, &status, WNOHANG) == 0) {
        kill(p.pid, SIGKILL);
        waitpid(p.pid, &status, 0);
    }
    p.pid = -1;
}

class WindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        for (const char* tool : {"Xvfb", "xdotool", "xprop", "import", "convert", "xclip"}) {
            if (which(tool).empty()) {
                tools_missing_ = std::string(tool) + " is not installed (run scripts/install-deps.sh)";
                return;
            }
        }
        // Xvfb picks a free display number and writes it to the given fd.
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        const std::string fd = std::to_string(fds[1]);
        std::string xvfb = which("Xvfb");
        std::vector<std::string> argv = {xvfb, "-displayfd", fd, "-screen", "0", "2400x1600x24", "-nolisten", "tcp",
                                         // Root properties (the desktop scale) outlive the last client.
                                         "-noreset"};
        std::vector<char*> args;
        for (auto& a : argv) args.push_back(a.data());
        args.push_back(nullptr);
        ASSERT_EQ(posix_spawn(&xvfb_.pid, xvfb.c_str(), &actions, nullptr, args.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        char c = 0;
        while (poll(&p, 1, 10'000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number.push_back(c);
        close(fds[0]);
        ASSERT_FALSE(number.empty()) << "Xvfb did not start";
        display_ = ":" + number;
    }
    static void TearDownTestSuite() {
        // A polite end lets the server remove its lock file and socket.
        if (xvfb_.pid > 0) {
            kill(xvfb_.pid, SIGTERM);
            if (!wait_exit(xvfb_, 5s)) stop(xvfb_);
        }
    }

    void SetUp() override {
        ASSERT_TRUE(tools_missing_.empty()) << tools_missing_;
        program_ = std::getenv("TL_PROGRAM") ? std::getenv("TL_PROGRAM") : "";
        closer_ = std::getenv("TL_CLOSE_WINDOW") ? std::getenv("TL_CLOSE_WINDOW") : "";
        peer_ = std::getenv("TL_SELECTION_PEER") ? std::getenv("TL_SELECTION_PEER") : "";
        ASSERT_FALSE(program_.empty());
        root_ = fs::temp_directory_path() / ("tl-window-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_ / "home");
        fs::create_directories(root_ / "work");
        // The single-instance lock is per user: a program of this user that
        // runs elsewhere would take our launches as second launches. Test
        // runs of this user take turns (a file lock held for the test), and
        // a program started otherwise is waited for.
        ASSERT_TRUE(take_turn()) << "another run of the window tests did not end";
        ASSERT_TRUE(wait_instance_lock_free()) << "another Travlo of this user holds the single-instance lock";
    }
    void TearDown() override {
        for (auto& p : started_) stop(p);
        if (!HasFailure()) fs::remove_all(root_);
        if (turn_fd_ >= 0) close(turn_fd_);
    }

    bool take_turn() {
        const fs::path path =
            fs::temp_directory_path() / ("travlo-window-tests-" + std::to_string(::getuid()) + ".lock");
        turn_fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (turn_fd_ < 0) return true;  // no turns to take: run anyway
        const auto deadline = std::chrono::steady_clock::now() + 600s;
        while (flock(turn_fd_, LOCK_EX | LOCK_NB) != 0) {
            if (std::chrono::steady_clock::now() >= deadline) return false;
            std::this_thread::sleep_for(100ms);
        }
        return true;
    }

    static bool wait_instance_lock_free() {
        const auto deadline = std::chrono::steady_clock::now() + 120s;
        for (;;) {
            // Taken and at once released; a lock that cannot be made at all
            // lets the program run anyway.
            auto lock = tl::platform::acquire_instance_lock(tl::platform::instance_identifier());
            if (!lock || lock->has_value()) return true;
            if (std::chrono::steady_clock::now() >= deadline) return false;
            std::this_thread::sleep_for(200ms);
        }
    }

    fs::path home() const { return root_ / "home"; }
    fs::path config_home() const { return home() / ".config"; }
    fs::path data_home() const { return home() / ".local/share"; }
    fs::path cache_home() const { return home() / ".cache"; }
    // The settings file a start reads, as a user's hand would leave it.
    void write_settings(const std::string& json) const {
        fs::create_directories(config_home() / "travlo");
        std::ofstream(config_home() / "travlo/settings.json") << json;
    }

    std::vector<std::string> env(bool with_display = true) const {
        std::vector<std::string> e = {
            "HOME=" + home().string(),
            "XDG_CONFIG_HOME=" + config_home().string(),
            "XDG_DATA_HOME=" + data_home().string(),
            "XDG_CACHE_HOME=" + cache_home().string(),
            "PATH=/usr/bin:/bin",
            "LIBGL_ALWAYS_SOFTWARE=1",
            "NO_COLOR=1",
            "LANG=C.UTF-8",
        };
        if (with_display) e.push_back("DISPLAY=" + display_);
        return e;
    }

    Process launch(const std::vector<std::string>& args, bool with_display = true) {
        std::vector<std::string> argv = {program_};
        argv.insert(argv.end(), args.begin(), args.end());
        Process p = spawn(argv, env(with_display), root_ / "out.log", root_ / "err.log", root_ / "work");
        EXPECT_GT(p.pid, 0);
        started_.push_back(p);
        return p;
    }

    // Runs a tool to its end; returns its exit status and standard output.
    std::pair<int, std::string> tool(const std::vector<std::string>& args) {
        const fs::path out = root_ / "tool.out";
        fs::remove(out);
        std::vector<std::string> argv = args;
        argv[0] = which(argv[0]);
        Process p = spawn(argv, env(), out, root_ / "tool.err", root_);
        const auto status = wait_exit(p, 20s);
        if (!status) stop(p);
        return {status.value_or(-1), read_text(out)};
    }

    std::vector<std::string> window_ids() {
        auto [status, out] = tool({"xdotool", "search", "--name", "^Ordelle$"});
        std::vector<std::string> ids;
        std::stringstream lines(out);
        for (std::string line; std::getline(lines, line);) {
            if (!line.empty()) ids.push_back(line);
        }
        return ids;
    }

    // Waits until the window is mapped; fails when the program ends first.
    std::string wait_window(Process& p) {
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (std::chrono::steady_clock::now() < deadline) {
            auto [status, out] = tool({"xdotool", "search", "--onlyvisible", "--name", "^Ordelle$"});
            if (status == 0 && !out.empty()) return out.substr(0, out.find('\n'));
            if (auto code = wait_exit(p, 0ms)) {
                ADD_FAILURE() << "the program ended with " << *code << ": " << read_text(root_ / "err.log");
                return {};
            }
            std::this_thread::sleep_for(50ms);
        }
        ADD_FAILURE() << "no window named Ordelle appeared";
        return {};
    }

    // Waits until the settings file lists the path among the recent files;
    // moves the pointer meanwhile so that an idle window draws a frame.
    bool wait_recent(const fs::path& file, bool wake) {
        const auto deadline = std::chrono::steady_clock::now() + 15s;
        std::string quoted = "\"";
        quoted += file.string();
        quoted += '"';
        int step = 0;
        while (std::chrono::steady_clock::now() < deadline) {
            if (read_text(config_home() / "travlo/settings.json").find(quoted) != std::string::npos) return true;
            if (wake) tool({"xdotool", "mousemove", std::to_string(200 + (step++ % 2) * 40), "300"});
            std::this_thread::sleep_for(100ms);
        }
        return false;
    }

    int close_window(Process& p, const std::string& id) {
        Process closer = spawn({closer_, id}, env(), root_ / "closer.out", root_ / "closer.err", root_);
        EXPECT_EQ(wait_exit(closer, 10s), std::optional<int>(0));
        const auto status = wait_exit(p, 15s);
        EXPECT_TRUE(status.has_value()) << "the window did not close";
        return status.value_or(-1);
    }

    // Whether the editor of the parse page (light theme) shows the keyboard
    // focus: its frame's bottom edge drawn in the accent colour. Screenshots
    // are taken until it does.
    bool wait_editor_focused(const std::string& id) {
        const fs::path shot = root_ / "focus.png";
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (std::chrono::steady_clock::now() < deadline) {
            if (tool({"import", "-window", id, shot.string()}).first == 0) {
                // The editor's lower edge, wherever the text sizes put it:
                // one accent line across a band of 40 rows.
                auto [status, share] =
                    tool({"convert", shot.string(), "-crop", "480x40+230+730", "+repage", "-fill", "black", "+opaque",
                          "#0052D9", "-fill", "white", "-opaque", "#0052D9", "-format", "%[fx:mean]", "info:"});
                if (status == 0 && !share.empty() && std::stod(share) > 0.01) return true;
            }
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }

    // A compact JSON array of about `bytes` bytes, which minifying leaves as
    // it is.
    static std::string compact_array(std::size_t bytes) {
        std::string text = "[";
        for (int i = 0; text.size() < bytes; ++i) {
            if (i > 0) text += ',';
            text += "{\"id\":" + std::to_string(i) + ",\"name\":\"item " + std::to_string(i) +
                    "\",\"tags\":[\"a\",\"b\"],\"ok\":true}";
        }
        return text + "]";
    }

    // xclip serves the file on the clipboard until the test ends.
    void serve_with_xclip(const fs::path& file, std::size_t size) {
        started_.push_back(spawn({which("xclip"), "-quiet", "-i", "-selection", "clipboard", file.string()}, env(),
                                 root_ / "xclip.out", root_ / "xclip.err", root_));
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (std::chrono::steady_clock::now() < deadline) {
            if (tool({"xclip", "-o", "-selection", "clipboard"}).second.size() == size) return;
            std::this_thread::sleep_for(50ms);
        }
        ADD_FAILURE() << "xclip does not serve " << file;
    }

    // Opens `text` (compact) as a document and minifies it, which leaves it
    // as it is; the window's id, empty when something failed.
    std::string open_minified(Process& app, const std::string& text) {
        const fs::path doc = write_doc("doc.json", text);
        app = launch({doc.string()});
        const std::string id = wait_window(app);
        if (id.empty() || !wait_recent(doc, false)) return {};
        return tool({"xdotool", "key", "--window", id, "shift+alt+m"}).first == 0 ? id : std::string();
    }

    // Copies the result (Ctrl+Shift+C) until xclip reads `text` from the
    // clipboard; what it read last.
    std::string copy_result(const std::string& id, const std::string& text) {
        std::string read;
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        while (read.size() != text.size() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(200ms);
            if (tool({"xdotool", "key", "--window", id, "ctrl+shift+c"}).first != 0) break;
            read = tool({"xclip", "-o", "-selection", "clipboard"}).second;
        }
        return read;
    }

    fs::path write_doc(const std::string& name, const std::string& text) {
        const fs::path path = root_ / name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    static inline Process xvfb_;
    static inline std::string display_;
    static inline std::string tools_missing_;
    std::string program_;
    std::string closer_;
    std::string peer_;  // tl-selection-peer
    fs::path root_;
    std::vector<Process> started_;
    int turn_fd_ = -1;
};

TEST_F(WindowTest, OpensFileDrawsAndClosesWithWindowState) {
    const fs::path doc = write_doc("doc.json", "{\"a\": [1, 2, 3]}");
    Process app = launch({doc.string()});
    const std::string id = wait_window(app);
    ASSERT_FALSE(id.empty());
    EXPECT_TRUE(wait_recent(doc, false)) << read_text(root_ / "out.log");

    // The window carries the 128 x 128 icon and the 900 x 600 minimum size.
    auto [icon_status, icon] = tool({"xprop", "-id", id, "_NET_WM_ICON"});
    EXPECT_EQ(icon_status, 0);
    EXPECT_NE(icon.find("128 x 128"), std::string::npos) << icon.substr(0, 200);
    auto [hints_status, hints] = tool({"xprop", "-id", id, "WM_NORMAL_HINTS"});
    EXPECT_NE(hints.find("minimum size: 900 by 600"), std::string::npos) << hints;

    // The screen is not blank: the window drew a frame with text on it.
    const fs::path shot = root_ / "shot.png";
    ASSERT_EQ(tool({"import", "-display", display_, "-window", "root", shot.string()}).first, 0);
    auto [status, colours] = tool({"convert", shot.string(), "-crop", "640x240+0+0", "-format", "%k", "info:"});
    ASSERT_EQ(status, 0);
    EXPECT_GT(std::stoi(colours), 4) << "the window looks blank";

    // A shortcut reaches the application: zoom in is stored at once, and the
    // font atlas is rebuilt at the larger size without trouble.
    tool({"xdotool", "mousemove", "300", "300"});
    tool({"xdotool", "key", "ctrl+equal"});
    bool zoomed = false;
    for (int i = 0; i < 200 && !zoomed; ++i) {
        zoomed = read_text(config_home() / "travlo/settings.json").find("\"fontScale\": 1.15") != std::string::npos;
        if (!zoomed) std::this_thread::sleep_for(50ms);
    }
    EXPECT_TRUE(zoomed) << read_text(config_home() / "travlo/settings.json");

    EXPECT_EQ(close_window(app, id), 0) << read_text(root_ / "err.log");
    const std::string state = read_text(data_home() / "travlo/state/window.json");
    EXPECT_NE(state.find("\"width\": 1280"), std::string::npos) << state;
    EXPECT_NE(state.find("\"height\": 800"), std::string::npos) << state;
    // The toolkit's memory is kept in the runner's folder, never in the
    // working directory.
    EXPECT_TRUE(fs::exists(data_home() / "ordelle/imgui.ini"));
    EXPECT_FALSE(fs::exists(root_ / "work/imgui.ini"));
}

TEST_F(WindowTest, SizeAndPositionComeFromTheWindowState) {
    struct Case {
        std::string stored;
        std::string geometry;
        std::string position;  // empty: wherever the desktop puts it
        std::string written;   // empty: not checked
    };
    const Case cases[] = {
        {R"({"width": 1000, "height": 700, "maximized": false, "x": 40, "y": 50})", "1000x700", "40,50", ""},
        // Only x stored: no position is asked for.
        {R"({"width": 950, "height": 650, "maximized": false, "x": 300})", "950x650", "", ""},
        // Sizes and places the screen (2400 x 1600) cannot hold are fitted
        // to it, and the size the window got is what is written back.
        {R"({"width": 100000, "height": 100000})", "2400x1600", "", "\"width\": 2400.0,\n  \"height\": 1600.0"},
        {R"({"width": 20000, "height": 900, "x": 100000, "y": 100000})", "2400x900", "0,700",
         "\"width\": 2400.0,\n  \"height\": 900.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        fs::create_directories(data_home() / "travlo/state");
        std::ofstream(data_home() / "travlo/state/window.json") << c.stored;
        Process app = launch({});
        const std::string id = wait_window(app);
        ASSERT_FALSE(id.empty());
        auto [status, geometry] = tool({"xdotool", "getwindowgeometry", id});
        EXPECT_NE(geometry.find("Geometry: " + c.geometry), std::string::npos) << geometry;
        if (!c.position.empty()) {
            EXPECT_NE(geometry.find("Position: " + c.position), std::string::npos) << geometry;
        } else {
            EXPECT_EQ(geometry.find("Position: 300,"), std::string::npos) << geometry;
        }
        EXPECT_EQ(close_window(app, id), 0);
        // Position and maximised state are written back as they were loaded.
        const std::string state = read_text(data_home() / "travlo/state/window.json");
        EXPECT_EQ(state.find("\"x\": 40") != std::string::npos, c.position == "40,50") << state;
        if (!c.written.empty()) {
            EXPECT_NE(state.find(c.written), std::string::npos) << state;
        }
    }
}

TEST_F(WindowTest, ScaledDesktopGrowsTheWindowAndKeepsPoints) {
    // A desktop scale of 1.5 (144 dpi), as X11 desktops announce it.
    ASSERT_EQ(
        tool({"xprop", "-root", "-f", "RESOURCE_MANAGER", "8s", "-set", "RESOURCE_MANAGER", "Xft.dpi:\t144\n"}).first,
        0);
    Process app = launch({});
    const std::string id = wait_window(app);
    tool({"xprop", "-root", "-remove", "RESOURCE_MANAGER"});
    ASSERT_FALSE(id.empty());
    auto [status, geometry] = tool({"xdotool", "getwindowgeometry", id});
    EXPECT_NE(geometry.find("Geometry: 1920x1200"), std::string::npos) << geometry;
    auto [hints_status, hints] = tool({"xprop", "-id", id, "WM_NORMAL_HINTS"});
    EXPECT_NE(hints.find("minimum size: 1350 by 900"), std::string::npos) << hints;
    EXPECT_EQ(close_window(app, id), 0);
    // The window state stays in points.
    const std::string state = read_text(data_home() / "travlo/state/window.json");
    EXPECT_NE(state.find("\"width\": 1280"), std::string::npos) << state;
    EXPECT_NE(state.find("\"height\": 800"), std::string::npos) << state;
}

TEST_F(WindowTest, SecondLaunchOpensItsFileInTheIdleFirstWindow) {
    const fs::path first = write_doc("first.json", "[1]");
    const fs::path second = write_doc("second.JSON5", "{a: 1}");
    Process app = launch({first.string()});
    const std::string id = wait_window(app);
    ASSERT_FALSE(id.empty());
    ASSERT_TRUE(wait_recent(first, false));
    // Let the window fall idle: nothing draws until something wakes it.
    std::this_thread::sleep_for(1500ms);
    const fs::path before = root_ / "before.png";
    ASSERT_EQ(tool({"import", "-window", id, before.string()}).first, 0);

    Process again = launch({second.string()});
    EXPECT_EQ(wait_exit(again, 10s), std::optional<int>(0));
    const auto handed_over = std::chrono::steady_clock::now();
    EXPECT_EQ(window_ids().size(), 1u);
    // No input: the running instance notices the hand-over file by itself.
    EXPECT_TRUE(wait_recent(second, false)) << read_text(config_home() / "travlo/settings.json");
    EXPECT_LT(std::chrono::steady_clock::now() - handed_over, 1s);
    EXPECT_FALSE(fs::exists(data_home() / "travlo/state/pending-open.json"));

    // The strip shows another tab.
    std::this_thread::sleep_for(300ms);
    const fs::path after = root_ / "after.png";
    ASSERT_EQ(tool({"import", "-window", id, after.string()}).first, 0);
    auto [status, differing] =
        tool({"compare", "-metric", "AE", "-extract", "600x40+0+40", before.string(), after.string(), "null:"});
    EXPECT_EQ(status, 1) << "the tab strip did not change";
    EXPECT_EQ(close_window(app, id), 0);
}

TEST_F(WindowTest, TypedCharactersAndInstantKeyPressesAreSavedInTheirOrder) {
    write_settings(R"({"theme": "light"})");
    const fs::path doc = write_doc("typed.json", "[1]\n");
    Process app = launch({doc.string()});
    const std::string id = wait_window(app);
    ASSERT_FALSE(id.empty());
    ASSERT_TRUE(wait_recent(doc, false));
    // Into the editor; typing starts once a frame shows it focused (its
    // frame in the accent colour), however long a loaded machine takes.
    ASSERT_EQ(tool({"xdotool", "mousemove", "--window", id, "400", "300", "click", "1"}).first, 0);
    ASSERT_TRUE(wait_editor_focused(id)) << "the editor did not take the keyboard";
    // The characters as the window system delivers them (one event per code
    // point), from keys bound to them for the test: xdotool would otherwise
    // bind a spare key for each and take it back at once, and a loaded
    // machine may read the press only after that.
    const char* binder = std::getenv("TL_BIND_KEYS");
    ASSERT_NE(binder, nullptr);
    Process bind = spawn({binder, "U1F600", "U1D11E", "U4E2D"}, env(), root_ / "bind.out", root_ / "bind.err", root_);
    ASSERT_EQ(wait_exit(bind, 10s), std::optional<int>(0)) << read_text(root_ / "bind.err");
    const std::string typed = "\xF0\x9F\x98\x80\xF0\x9D\x84\x9E\xE4\xB8\xAD";  // 😀𝄞中
    ASSERT_EQ(tool({"xdotool", "key", "--delay", "0", "U1F600", "U1D11E", "U4E2D"}).first, 0);
    // Presses released at once, as automation and remote desktops send
    // them: each counts, in its order, Ctrl+S among them after the rest,
    // and so does a key pressed again within the same millisecond.
    ASSERT_EQ(tool({"xdotool", "key", "--delay", "0", "x", "y", "y", "BackSpace", "BackSpace", "z", "Left", "Left", "q",
                    "ctrl+s", "w"})
                  .first,
              0);
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    std::string saved;
    while (std::chrono::steady_clock::now() < deadline) {
        saved = read_text(doc);
        if (saved.size() > 4) break;
        tool({"xdotool", "mousemove", "--window", id, "420", "320"});
        std::this_thread::sleep_for(100ms);
    }
    EXPECT_EQ(saved, "[1]\n" + typed + "qxz");
    EXPECT_EQ(close_window(app, id), 0);
}

// The first keys a fresh window reads: looking up the first one asks the X
// server about the keyboard, and on a loaded machine the rest of a burst
// arrives while the window waits for that answer. The helper makes that
// happen every time: it holds the server until all keys are sent, each
// within the same millisecond.
TEST_F(WindowTest, FirstBurstAfterTheStartKeepsEveryPress) {
    write_settings(R"({"theme": "light"})");
    const std::string original = "alpha\nbeta\ngamma\n";
    const fs::path doc = write_doc("first.json", original);
    Process app = launch({doc.string()});
    const std::string id = wait_window(app);
    ASSERT_FALSE(id.empty());
    ASSERT_EQ(tool({"xdotool", "mousemove", "--window", id, "400", "300", "click", "1"}).first, 0);
    ASSERT_TRUE(wait_editor_focused(id)) << "the editor did not take the keyboard";
    const char* sender = std::getenv("TL_KEYS_WHILE_BUSY");
    ASSERT_NE(sender, nullptr);
    std::vector<std::string> keys = {sender, id, "ctrl+End"};
    for (const char* key :
         {"Left", "Left", "Left", "Left", "Left", "Left", "Home", "Right", "Left", "BackSpace", "BackSpace",
          "BackSpace", "BackSpace", "BackSpace", "BackSpace", "End", "Left", "4", "ctrl+s"}) {
        keys.emplace_back(key);
    }
    Process send = spawn(keys, env(), root_ / "send.out", root_ / "send.err", root_);
    ASSERT_EQ(wait_exit(send, 20s), std::optional<int>(0)) << read_text(root_ / "send.err");
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    std::string saved = original;
    while (saved == original && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(100ms);
        saved = read_text(doc);
    }
    EXPECT_EQ(saved, "alphagamm4a\n");
    EXPECT_EQ(close_window(app, id), 0);
}

TEST_F(WindowTest, ThemesAndLanguagesLookRight) {
    struct Case {
        std::string theme;
        std::string locale;
        bool dark;
    };
    for (const Case& c : {Case{"light", "en-US", false}, Case{"dark", "zh-CN", true}}) {
        SCOPED_TRACE(c.theme + " " + c.locale);
        write_settings(R"({"locale": ")" + c.locale + R"(", "theme": ")" + c.theme + R"("})");
        Process app = launch({});
        const std::string id = wait_window(app);
        ASSERT_FALSE(id.empty());
        const fs::path shot = root_ / (c.theme + ".png");
        // Text on the bars: many colours where a blank window has one (taken
        // again until then: a loaded machine may draw late).
        int colours = 0;
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        do {
            std::this_thread::sleep_for(500ms);
            ASSERT_EQ(tool({"import", "-window", id, shot.string()}).first, 0);
            auto [status, count] = tool({"convert", shot.string(), "-crop", "1280x80+0+0", "-format", "%k", "info:"});
            ASSERT_EQ(status, 0);
            colours = std::stoi(count);
        } while (colours <= 16 && std::chrono::steady_clock::now() < deadline);
        EXPECT_GT(colours, 16) << "the bars look blank";
        // The panels' fill decides the brightness: white or near black.
        auto [mean_status, mean] =
            tool({"convert", shot.string(), "-colorspace", "Gray", "-format", "%[fx:mean]", "info:"});
        ASSERT_EQ(mean_status, 0);
        const double brightness = std::stod(mean);
        if (c.dark) {
            EXPECT_LT(brightness, 0.2);
        } else {
            EXPECT_GT(brightness, 0.85);
        }
        EXPECT_EQ(close_window(app, id), 0);
    }
}

TEST_F(WindowTest, EveryPageDraws) {
    write_settings(R"({"locale": "en-US", "theme": "light"})");
    Process app = launch({write_doc("page.json", "{\"a\": [1, 2, {\"b\": null}]}").string()});
    const std::string id = wait_window(app);
    ASSERT_FALSE(id.empty());
    std::this_thread::sleep_for(500ms);
    // The side bar's entries, top to bottom: home, then the tools by group.
    const struct {
        const char* page;
        int y;
    } pages[] = {{"home", 100}, {"parse", 159},    {"minify", 183},  {"editor", 207},  {"json5", 267},
                 {"diff", 291}, {"jsonpath", 315}, {"convert", 375}, {"history", 435}, {"utilities", 459}};
    fs::path previous;
    for (const auto& page : pages) {
        SCOPED_TRACE(page.page);
        ASSERT_EQ(tool({"xdotool", "mousemove", "--window", id, "50", std::to_string(page.y), "click", "1"}).first, 0);
        // Away from the entry, so its tooltip does not cover the page.
        ASSERT_EQ(tool({"xdotool", "mousemove", "--window", id, "100", "700"}).first, 0);
        // The central area (right of the side bar, between the bars), taken
        // until it shows the new page: a loaded machine may draw late.
        const fs::path shot = root_ / (std::string(page.page) + ".png");
        const fs::path centre = root_ / (std::string(page.page) + "-centre.png");
        bool changed = previous.empty();
        int colours = 0;
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        do {
            std::this_thread::sleep_for(300ms);
            ASSERT_EQ(tool({"import", "-window", id, shot.string()}).first, 0);
            ASSERT_EQ(tool({"convert", shot.string(), "-crop", "1060x600+210+80", "+repage", centre.string()}).first,
                      0);
            auto [status, count] = tool({"convert", centre.string(), "-format", "%k", "info:"});
            ASSERT_EQ(status, 0);
            colours = std::stoi(count);
            if (!previous.empty()) {
                changed = tool({"compare", "-metric", "AE", previous.string(), centre.string(), "null:"}).first == 1;
            }
        } while ((!changed || colours <= 8) && std::chrono::steady_clock::now() < deadline);
        EXPECT_GT(colours, 8) << "the page looks blank";
        EXPECT_TRUE(changed) << "the page did not change";
        previous = centre;
    }
    EXPECT_EQ(close_window(app, id), 0);
}

TEST_F(WindowTest, DroppedFilesOpen) {
    const fs::path doc = write_doc("dropped one.json", "{\"dropped\": true}");
    Process app = launch({});
    const std::string id = wait_window(app);
    ASSERT_FALSE(id.empty());
    const char* dropper = std::getenv("TL_DROP_FILES");
    ASSERT_NE(dropper, nullptr);
    Process drop = spawn({dropper, id, doc.string()}, env(), root_ / "drop.out", root_ / "drop.err", root_);
    EXPECT_EQ(wait_exit(drop, 15s), std::optional<int>(0)) << read_text(root_ / "drop.err");
    EXPECT_TRUE(wait_recent(doc, false)) << read_text(config_home() / "travlo/settings.json");
    EXPECT_EQ(close_window(app, id), 0);
}

// Under a file-size limit (ulimit -f) a write past it fails like any other:
// the program starts with a fresh cache folder (the GL driver writes its
// shader cache at start), a recorded input too large for the limit is
// dropped with a warning and no partial file, and a save too large for it
// leaves the document as it was.
TEST_F(WindowTest, AFileSizeLimitFailsWritesWithoutEndingTheProgram) {
    const std::string prlimit = which("prlimit");
    ASSERT_FALSE(prlimit.empty());
    const std::string text = compact_array(3'000'000);
    fs::create_directories(root_ / "docs");
    const fs::path doc = write_doc("docs/limited.json", text);
    Process app = spawn({prlimit, "--fsize=1000000", "--", program_, doc.string()}, env(), root_ / "out.log",
                        root_ / "err.log", root_ / "work");
    ASSERT_GT(app.pid, 0);
    started_.push_back(app);
    const std::string id = wait_window(app);
    ASSERT_FALSE(id.empty());
    ASSERT_TRUE(wait_recent(doc, false));

    // Minify records the input; its text file would pass the limit.
    ASSERT_EQ(tool({"xdotool", "key", "--window", id, "shift+alt+m"}).first, 0);
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (read_text(root_ / "out.log").find("历史记录写入失败") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(100ms);
    }
    EXPECT_NE(read_text(root_ / "out.log").find("File too large"), std::string::npos) << read_text(root_ / "out.log");
    const fs::path blobs = cache_home() / "travlo/history";
    EXPECT_TRUE(!fs::exists(blobs) || fs::is_empty(blobs));

    // Saving the result over the document fails and leaves it whole.
    ASSERT_EQ(tool({"xdotool", "key", "--window", id, "ctrl+s"}).first, 0);
    std::this_thread::sleep_for(1s);
    EXPECT_TRUE(read_text(doc) == text);
    const auto beside = std::distance(fs::directory_iterator(doc.parent_path()), fs::directory_iterator());
    EXPECT_EQ(beside, 1);  // no temporary file stays beside it

    EXPECT_FALSE(wait_exit(app, 0ms).has_value()) << read_text(root_ / "err.log");
    EXPECT_EQ(close_window(app, id), 0) << read_text(root_ / "err.log");
}

TEST_F(WindowTest, DocumentCharactersAndZoomsKeepTheTextDrawn) {
    write_settings(R"({"locale": "en-US", "theme": "light"})");
    // Cyrillic and kana: not rasterised at launch, the system's fonts have
    // them, so an atlas with them is swapped in after the first frames.
    Process app = launch({write_doc("letters.json", "{\"name\": \"Жук\", \"kana\": \"あいうえお\"}").string()});
    const std::string id = wait_window(app);
    ASSERT_FALSE(id.empty());
    ASSERT_EQ(tool({"xdotool", "mousemove", "--window", id, "1000", "600"}).first, 0);
    // Taken until two in a row agree: the window has settled.
    auto settle = [&](const fs::path& shot, const fs::path& expected) {
        const fs::path previous = root_ / "previous.png";
        const auto deadline = std::chrono::steady_clock::now() + 15s;
        while (std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(300ms);
            if (tool({"import", "-window", id, shot.string()}).first != 0) continue;
            const fs::path& against = expected.empty() ? previous : expected;
            if (fs::exists(against) &&
                tool({"compare", "-metric", "AE", against.string(), shot.string(), "null:"}).first == 0) {
                return true;
            }
            fs::copy_file(shot, previous, fs::copy_options::overwrite_existing);
        }
        return false;
    };
    const fs::path settled = root_ / "settled.png";
    ASSERT_TRUE(settle(settled, {}));
    // The stems of the bar's texts are in the text colour itself: the font
    // texture gives white with each glyph's coverage as alpha.
    auto [status, share] =
        tool({"convert", settled.string(), "-crop", "1280x40+0+0", "+repage", "-fill", "black", "+opaque", "#1F2329",
              "-fill", "white", "-opaque", "#1F2329", "-format", "%[fx:mean]", "info:"});
    ASSERT_EQ(status, 0);
    EXPECT_GT(std::stod(share), 0.0005) << "no text in the text colour";

    // A zoom in and out swaps in two more atlases; the picture comes back
    // as it was, the document's characters included.
    for (const char* step : {"1.15", "1.0"}) {
        tool({"xdotool", "key", "--window", id, step == std::string("1.15") ? "ctrl+equal" : "ctrl+minus"});
        bool stored = false;
        for (int i = 0; i < 200 && !stored; ++i) {
            stored =
                read_text(config_home() / "travlo/settings.json").find("\"fontScale\": " + std::string(step) + ",") !=
                std::string::npos;
            if (!stored) std::this_thread::sleep_for(50ms);
        }
        ASSERT_TRUE(stored) << step;
    }
    EXPECT_TRUE(settle(root_ / "again.png", settled)) << "the text looks different after the zooms";
    EXPECT_EQ(close_window(app, id), 0) << read_text(root_ / "err.log");
}

// 20 MB: more than one request of the server can carry, so it goes in
// pieces (60 MB takes the same path and is measured by
// scripts/bench/clipboard-frames.sh; here it would take most of a minute on
// a loaded machine).
TEST_F(WindowTest, LargeCopiedResultsAreReadWholeAgainAndAgain) {
    const std::string text = compact_array(20'000'000);
    Process app;
    const std::string id = open_minified(app, text);
    ASSERT_FALSE(id.empty());
    // Copied once the result is there; read twice, as a clipboard
    // manager and then the user's paste do.
    std::string read = copy_result(id, text);
    EXPECT_TRUE(read == text) << read.size() << " bytes of " << text.size();
    read = tool({"xclip", "-o", "-selection", "clipboard"}).second;
    EXPECT_TRUE(read == text) << read.size() << " bytes of " << text.size();
    EXPECT_FALSE(wait_exit(app, 0ms).has_value()) << read_text(root_ / "err.log");
    EXPECT_EQ(close_window(app, id), 0) << read_text(root_ / "err.log");
}

TEST_F(WindowTest, LargePastesArriveAndOneOverTheLimitIsRefused) {
    const fs::path doc = write_doc("pasted.json", "[7]");
    Process app = launch({doc.string()});
    const std::string id = wait_window(app);
    ASSERT_FALSE(id.empty());
    ASSERT_TRUE(wait_recent(doc, false));
    ASSERT_EQ(tool({"xdotool", "mousemove", "--window", id, "400", "300", "click", "1"}).first, 0);
    ASSERT_TRUE(wait_editor_focused(id)) << "the editor did not take the keyboard";
    // The editor's own copy goes on the same clipboard; its text stays
    // selected for the pastes below.
    ASSERT_EQ(tool({"xdotool", "key", "--window", id, "ctrl+a", "ctrl+c"}).first, 0);
    std::string copied;
    for (int i = 0; i < 100 && copied != "[7]"; ++i) {
        std::this_thread::sleep_for(50ms);
        copied = tool({"xclip", "-o", "-selection", "clipboard"}).second;
    }
    EXPECT_EQ(copied, "[7]");

    // 64 MiB and 10 bytes: reading stops, the tab stays as it was.
    const fs::path over = write_doc("over.txt", std::string(67'108'864 + 10, ' '));
    serve_with_xclip(over, 67'108'864 + 10);
    ASSERT_EQ(tool({"xdotool", "key", "--window", id, "ctrl+v"}).first, 0);
    const auto refused_by = std::chrono::steady_clock::now() + 30s;
    while (read_text(root_ / "out.log").find("剪贴板的内容超过上限") == std::string::npos &&
           std::chrono::steady_clock::now() < refused_by) {
        std::this_thread::sleep_for(100ms);
    }
    EXPECT_NE(read_text(root_ / "out.log").find("剪贴板的内容超过上限"), std::string::npos);
    for (Process& p : started_) {
        if (p.pid != app.pid) stop(p);
    }

    // 20 MB arrive whole, into the editor that asked, in place of its
    // selection, and are saved.
    const std::string text = compact_array(20'000'000);
    serve_with_xclip(write_doc("paste.txt", text), text.size());
    ASSERT_EQ(tool({"xdotool", "key", "--window", id, "ctrl+v"}).first, 0);
    std::string saved;
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (saved.size() != text.size() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(300ms);
        ASSERT_EQ(tool({"xdotool", "key", "--window", id, "ctrl+s"}).first, 0);
        std::this_thread::sleep_for(200ms);
        saved = read_text(doc);
    }
    EXPECT_TRUE(saved == text) << saved.size() << " bytes of " << text.size();
    EXPECT_FALSE(wait_exit(app, 0ms).has_value()) << read_text(root_ / "err.log");
    EXPECT_EQ(close_window(app, id), 0) << read_text(root_ / "err.log");
}

// Another program destroys the window (as `xdotool windowclose` does): the
// program ends as if it had been closed, instead of drawing into nothing.
TEST_F(WindowTest, AWindowDestroyedByAnotherProgramEndsTheProgram) {
    Process app = launch({write_doc("doc.json", "[1]").string()});
    const std::string id = wait_window(app);
    ASSERT_FALSE(id.empty());
    ASSERT_EQ(tool({"xdotool", "windowclose", id}).first, 0);
    EXPECT_EQ(wait_exit(app, 15s), std::optional<int>(0)) << read_text(root_ / "out.log");
    EXPECT_TRUE(fs::exists(data_home() / "travlo/state/window.json"));
}

// Any X client may send selection events to any window. Requests to the
// window's own connection are refused, whatever their selection, target or
// requestor; requests to the clipboard's window are answered or refused; a
// forged clear changes nothing while the program still owns the clipboard.
TEST_F(WindowTest, ForgedSelectionEventsNeitherEndTheProgramNorSilenceItsCopy) {
    // 2 MB: more than one request carries, so the forged requests to the
    // clipboard's window start incremental transfers too.
    const std::string text = compact_array(2'000'000);
    Process app;
    const std::string id = open_minified(app, text);
    ASSERT_FALSE(id.empty());
    ASSERT_TRUE(copy_result(id, text) == text);
    std::string clipboard_window = tool({peer_, "owner", "CLIPBOARD"}).second;
    if (!clipboard_window.empty()) clipboard_window.pop_back();  // the line break
    std::stringstream listed(tool({peer_, "windows", id}).second);
    std::vector<std::string> window_windows;
    for (std::string w; std::getline(listed, w);) window_windows.push_back(w);
    ASSERT_GE(window_windows.size(), 1u);

    const std::string refused_all = "answered 0 refused 100 silent 0\n";
    for (const char* selection : {"CLIPBOARD", "PRIMARY"}) {
        for (const char* target : {"UTF8_STRING", "STRING", "TEXT", "TARGETS", "MULTIPLE", "SAVE_TARGETS"}) {
            SCOPED_TRACE(std::string(selection) + " " + target);
            for (const std::string& window : window_windows) {
                EXPECT_EQ(tool({peer_, "request", window, selection, target, "100"}).second, refused_all) << window;
                tool({peer_, "request", window, selection, target, "100", "gone"});
            }
            const std::string answers = tool({peer_, "request", clipboard_window, selection, target, "100"}).second;
            if (std::string(selection) == "PRIMARY") {
                EXPECT_EQ(answers, refused_all);
            } else {
                EXPECT_EQ(answers, "answered 100 refused 0 silent 0\n");
            }
            tool({peer_, "request", clipboard_window, selection, target, "100", "gone"});
            ASSERT_FALSE(wait_exit(app, 0ms).has_value()) << read_text(root_ / "err.log");
        }
    }
    for (const std::string& window : window_windows) tool({peer_, "clear", window, "CLIPBOARD"});
    tool({peer_, "clear", clipboard_window, "CLIPBOARD"});
    const std::string read = tool({"xclip", "-o", "-selection", "clipboard"}).second;
    EXPECT_TRUE(read == text) << read.size() << " bytes of " << text.size();
    EXPECT_EQ(close_window(app, id), 0) << read_text(root_ / "err.log");
}

// A clipboard manager that read the copied result by itself (as desktop
// managers do) keeps it, and closing the window ends the process at once,
// however often another program asks meanwhile.
TEST_F(WindowTest, QuitEndsWhileAnotherProgramKeepsAsking) {
    const std::string text = compact_array(2'000'000);
    Process app;
    const std::string id = open_minified(app, text);
    ASSERT_FALSE(id.empty());
    ASSERT_TRUE(copy_result(id, text) == text);
    started_.push_back(spawn({peer_, "watcher", (root_ / "saved.txt").string()}, env(), root_ / "watcher.out",
                             root_ / "watcher.err", root_));
    for (int i = 0; i < 200 && read_text(root_ / "watcher.out").empty(); ++i) std::this_thread::sleep_for(50ms);
    ASSERT_EQ(read_text(root_ / "watcher.out"), "saved\n");
    started_.push_back(spawn({peer_, "poll", "TARGETS", "100"}, env(), root_ / "poll.out", root_ / "poll.err", root_));
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(close_window(app, id), 0) << read_text(root_ / "err.log");
    const std::string saved = read_text(root_ / "saved.txt");
    EXPECT_TRUE(saved == text) << saved.size() << " bytes of " << text.size();
}

TEST_F(WindowTest, PurgeDataRemovesEverythingWithoutAWindow) {
    for (const fs::path& dir : {config_home() / "travlo", data_home() / "travlo/state", cache_home() / "travlo/history",
                                data_home() / "ordelle"}) {
        fs::create_directories(dir);
        std::ofstream(dir / "kept.txt") << "x";
    }
    Process purge = launch({"first.json", "--purge-data"});
    EXPECT_EQ(wait_exit(purge, 10s), std::optional<int>(0));
    EXPECT_TRUE(window_ids().empty());
    for (const fs::path& dir :
         {config_home() / "travlo", data_home() / "travlo", cache_home() / "travlo", data_home() / "ordelle"}) {
        EXPECT_FALSE(fs::exists(dir)) << dir;
    }
}

TEST_F(WindowTest, WithoutADisplayItFailsWithAnError) {
    Process app = launch({}, false);
    EXPECT_EQ(wait_exit(app, 10s), std::optional<int>(1));
    const std::string err = read_text(root_ / "err.log");
    EXPECT_EQ(err.rfind("Error: ", 0), 0u) << err;
}

}  // namespace
