// The window's clipboard under a real X server (Xvfb), read back with xclip.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "runner/window_clipboard.hpp"

extern char** environ;

namespace tl::app::runner {
namespace {

const char* const kTools[] = {"/usr/bin/Xvfb", "/usr/bin/xclip"};

// Starts a program with its standard output on a pipe; -1 when it cannot.
pid_t start(const std::vector<std::string>& argv, int& out) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    if (::posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    out = fds[0];
    return pid;
}

class WindowClipboardTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        for (const char* tool : kTools) ASSERT_EQ(::access(tool, X_OK), 0) << tool << " (scripts/install-deps.sh)";
        int out = -1;
        server_ = start({kTools[0], "-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "640x480x24"}, out);
        ASSERT_GT(server_, 0);
        std::string display;
        pollfd p{out, POLLIN, 0};
        char c = 0;
        while (::poll(&p, 1, 10'000) > 0 && ::read(out, &c, 1) == 1 && c != '\n') display.push_back(c);
        ::close(out);
        ASSERT_FALSE(display.empty()) << "Xvfb did not start";
        ::setenv("DISPLAY", (":" + display).c_str(), 1);
        ::unsetenv("WAYLAND_DISPLAY");
        ASSERT_EQ(glfwInit(), GLFW_TRUE);
        glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
        glfwWindowHint(GLFW_CLIENT_API, GLFW_NO_API);
        window_ = glfwCreateWindow(100, 100, "clipboard test", nullptr, nullptr);
        ASSERT_NE(window_, nullptr);
    }
    static void TearDownTestSuite() {
        if (window_ != nullptr) glfwDestroyWindow(window_);
        glfwTerminate();
        if (server_ > 0) {
            ::kill(server_, SIGTERM);
            ::waitpid(server_, nullptr, 0);
        }
    }

    // Reads the clipboard with xclip while this process serves the selection
    // from its GLFW event loop, as the runner's loop does.
    static std::string read_back() {
        int out = -1;
        const pid_t xclip = start({kTools[1], "-o", "-selection", "clipboard"}, out);
        if (xclip <= 0) return "<xclip did not start>";
        ::fcntl(out, F_SETFL, O_NONBLOCK);
        std::string output;
        char buffer[65536];
        const auto drain = [&] {
            ssize_t n;
            while ((n = ::read(out, buffer, sizeof buffer)) > 0) output.append(buffer, static_cast<std::size_t>(n));
        };
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (;;) {
            glfwPollEvents();
            drain();
            if (::waitpid(xclip, nullptr, WNOHANG) == xclip) break;
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(xclip, SIGKILL);
                ::waitpid(xclip, nullptr, 0);
                ADD_FAILURE() << "xclip did not finish";
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        drain();
        ::close(out);
        return output;
    }

    static inline pid_t server_ = -1;
    static inline GLFWwindow* window_ = nullptr;
};

TEST_F(WindowClipboardTest, CopiedTextIsOnTheClipboard) {
    WindowClipboard clipboard(window_);
    const std::string texts[] = {"héllo 世界\nsecond line\t{\"a\": [1, 2]}", "x", std::string(100000, 'z')};
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.substr(0, 20));
        EXPECT_EQ(clipboard.copy_text(text), std::nullopt);
        EXPECT_TRUE(read_back() == text);
    }
}

TEST_F(WindowClipboardTest, TextThatCannotBeHandedOver) {
    WindowClipboard clipboard(window_);
    const std::string conversion =
        "剪贴板不可用：The image or the text that was about the be transferred to/from the clipboard could not be "
        "converted to the appropriate format.";
    for (const std::string& text : {std::string("a\0b", 3), std::string("caf\xe9")}) {
        EXPECT_EQ(clipboard.copy_text(text), conversion);
    }
}

TEST(ClipboardError, TheFacilitysMessages) {
    const struct {
        int code;
        const char* description;
        std::string text;
    } cases[] = {
        {GLFW_FORMAT_UNAVAILABLE, nullptr,
         "剪贴板不可用：The clipboard contents were not available in the requested format or the clipboard is empty."},
        {GLFW_NOT_INITIALIZED, nullptr,
         "剪贴板不可用：The selected clipboard is not supported with the current system configuration."},
        {GLFW_API_UNAVAILABLE, "no X11",
         "剪贴板不可用：The selected clipboard is not supported with the current system configuration."},
        {GLFW_PLATFORM_ERROR, "X11: Failed to convert selection",
         "剪贴板不可用：Unknown error while interacting with the clipboard: X11: Failed to convert selection"},
    };
    for (const auto& c : cases) EXPECT_EQ(clipboard_error(c.code, c.description).display_text(), c.text);
}

}  // namespace
}  // namespace tl::app::runner
