// The clipboard under a real X server (Xvfb), read back with xclip.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include "test_support.hpp"
#include "tl/platform/clipboard.hpp"

using namespace tl::platform;
using namespace tl::platform::test;

namespace {

// One Xvfb server serves every test of the suite; it starts once and is stopped once.
class Clipboard : public testing::Test {
protected:
    static void SetUpTestSuite() {
        const std::string xvfb = require_tool("Xvfb");
        require_tool("xclip");
        // With -displayfd 1, Xvfb writes its display number to stdout when ready, which read_line
        // then picks up.
        server_ = new Child(start_process({xvfb, "-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "640x480x24"}));
        // The number becomes DISPLAY ":N", and WAYLAND_DISPLAY is removed so the X11 clipboard is
        // what runs.
        const std::string display = server_->read_line();
        ASSERT_FALSE(display.empty()) << "Xvfb did not start";
        ::setenv("DISPLAY", (":" + display).c_str(), 1);
        ::unsetenv("WAYLAND_DISPLAY");
    }
    static void TearDownTestSuite() {
        if (server_ != nullptr) {
            ::kill(server_->pid, SIGTERM);
            server_->finish();
            delete server_;
            // Reset to null so that a second teardown does nothing.
            server_ = nullptr;
        }
    }

    // Reads the clipboard with xclip while this process serves the selection
    // from its GLFW event loop, as the application's frame loop does.
    static std::string read_back() {
        Child xclip = start_process({require_tool("xclip"), "-o", "-selection", "clipboard"});
        ::close(xclip.stdin_fd);
        // xclip gets no input; its stdout is then made non-blocking, so the read loop returns at
        // once when nothing is there and events keep being polled.
        xclip.stdin_fd = -1;
        ::fcntl(xclip.stdout_fd, F_SETFL, O_NONBLOCK);
        std::string output;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        int status = 0;
        for (;;) {
            // The selection is answered only from this event poll; without it xclip would wait
            // until the deadline.
            glfwPollEvents();
            char buffer[65536];
            ssize_t n;
            while ((n = ::read(xclip.stdout_fd, buffer, sizeof buffer)) > 0) output.append(buffer, static_cast<std::size_t>(n));
            if (::waitpid(xclip.pid, &status, WNOHANG) == xclip.pid) break;
            // After ten seconds xclip is killed and reaped, the test is marked failed, and
            // whatever was read is returned.
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(xclip.pid, SIGKILL);
                ::waitpid(xclip.pid, &status, 0);
                ADD_FAILURE() << "xclip did not finish";
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Collects what xclip wrote between the last read and its exit.
        ssize_t n;
        char buffer[65536];
        while ((n = ::read(xclip.stdout_fd, buffer, sizeof buffer)) > 0) output.append(buffer, static_cast<std::size_t>(n));
        ::close(xclip.stdout_fd);
        return output;
    }

    static Child* server_;
};

Child* Clipboard::server_ = nullptr;

}  // namespace

TEST_F(Clipboard, CopiedTextIsOnTheClipboard) {
    // Multi-byte UTF-8 with a newline, a tab and quotes; one character; and 100000 bytes, more
    // than one 65536-byte read, so the output arrives in several chunks.
    const std::string texts[] = {"héllo 世界\nsecond line\t{\"a\": [1, 2]}", "x", std::string(100000, 'z')};
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.substr(0, 20));
        auto copied = copy_to_clipboard(text);
        ASSERT_TRUE(copied) << copied.error().display_text();
        EXPECT_EQ(read_back(), text);
    }
}

// An invisible window without a graphics context, passed to the copy as the application would pass
// its own.
TEST_F(Clipboard, WithTheApplicationsWindow) {
    ASSERT_EQ(glfwInit(), GLFW_TRUE);
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    glfwWindowHint(GLFW_CLIENT_API, GLFW_NO_API);
    GLFWwindow* window = glfwCreateWindow(100, 100, "clipboard test", nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    auto copied = copy_to_clipboard("from the window", window);
    ASSERT_TRUE(copied) << copied.error().display_text();
    EXPECT_EQ(read_back(), "from the window");
    glfwDestroyWindow(window);
}

TEST_F(Clipboard, TextThatCannotBeConverted) {
    const std::string conversion =
        "剪贴板不可用：The image or the text that was about the be transferred to/from the clipboard could not be "
        "converted to the appropriate format.";
    // A three-byte string holding a NUL, and a lone Latin-1 byte that is not UTF-8: each is
    // refused with the Clipboard kind and the same conversion text.
    const std::string texts[] = {std::string("a\0b", 3), std::string("caf\xe9")};
    for (const std::string& text : texts) {
        auto copied = copy_to_clipboard(text);
        ASSERT_FALSE(copied);
        EXPECT_EQ(copied.error().kind, PlatformErrorKind::Clipboard);
        EXPECT_EQ(copied.error().display_text(), conversion);
    }
}

TEST_F(Clipboard, NoDisplayMeansNoClipboard) {
    // The helper runs with DISPLAY and WAYLAND_DISPLAY taken away, so no clipboard is reachable
    // and the error text is printed.
    auto result = run_process({helper_path(), "copy", "text"}, {"DISPLAY", "WAYLAND_DISPLAY"});
    EXPECT_EQ(result.output,
              "剪贴板不可用：The selected clipboard is not supported with the current system configuration.\n");
}
