// The program's clipboard under a real X server (Xvfb): served to xclip and
// to another connection, in one piece and incrementally, to requestors that
// read, stall or vanish; pastes read from xclip; X errors of the window's
// connection logged, never the end of the program.
#include <gtest/gtest.h>

#include <GLFW/glfw3.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "runner/window_clipboard.hpp"
#include "runner/x11_selection.hpp"
#include "runner/x_errors.hpp"
#include "tl/base/log.hpp"

// Last: its macros (None, Bool, Status) would clash with the names above.
#include <X11/Xlib.h>

// Children inherit the whole environment through posix_spawn, so the DISPLAY that SetUpTestSuite
// sets reaches Xvfb's clients, xclip and tl-selection-peer.
extern char** environ;
// Declared here with C linkage so the X error test can reach the Xlib Display that GLFW opened for
// its window.
extern "C" Display* glfwGetX11Display(void);

namespace tl::app::runner {
namespace {

using namespace std::chrono_literals;

// Paths are absolute because posix_spawn, unlike posix_spawnp, does not search PATH.
// SetUpTestSuite checks that both are executable before any test runs.
const char* const kTools[] = {"/usr/bin/Xvfb", "/usr/bin/xclip"};

// Starts a program with its standard output on a pipe (`out`), or on a file
// when `out_file` is given; -1 when it cannot.
pid_t start(const std::vector<std::string>& argv, int* out, const std::string& out_file = {}) {
    int fds[2] = {-1, -1};
    // O_CLOEXEC keeps both pipe ends out of every spawned program. Otherwise a later child could
    // hold a copy of an earlier write end, and that reader would never see end of file.
    if (out != nullptr && ::pipe2(fds, O_CLOEXEC) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (out != nullptr) {
        // The duplicate made on standard output does not carry close-on-exec, so the child keeps
        // writing to the pipe after exec.
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    } else {
        // With no pipe, output goes to `out_file` or is thrown away in /dev/null. O_TRUNC makes a
        // reused file start empty.
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out_file.empty() ? "/dev/null" : out_file.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    // Standard input and error go to /dev/null, so a child never waits on the test's terminal and
    // does not mix its messages into the test output.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    // posix_spawn reports failure through its return value, not errno. Resetting pid keeps any
    // value it left behind from reaching the caller.
    if (::posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    // The parent must close its write end: while it holds one, reading `out` never sees end of
    // file, even after the child exits. The read end is handed back even when the spawn failed.
    if (out != nullptr) {
        ::close(fds[1]);
        *out = fds[0];
    }
    return pid;
}

// kill with 0 or -1 would signal the test's own process group or every process it may signal. This
// guard keeps a failed start (-1) from doing that.
void stop(pid_t pid) {
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
}

// Checks `done` before the deadline, so a condition already true succeeds at once. After that it
// retries every 5 ms and returns false only when the deadline passed with `done` still false.
bool wait_for(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

// One Xvfb serves the whole suite. Each test owns the programs it records in started_, and
// TearDown stops them all.
class SystemClipboard : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        for (const char* tool : kTools) ASSERT_EQ(::access(tool, X_OK), 0) << tool << " (scripts/install-deps.sh)";
        int out = -1;
        // -noreset: the server would restart whenever its last client left,
        // and refuse connections meanwhile.
        server_ =
            start({kTools[0], "-displayfd", "1", "-nolisten", "tcp", "-noreset", "-screen", "0", "640x480x24"}, &out);
        ASSERT_GT(server_, 0);
        // With -displayfd 1, Xvfb picks a free display number and writes it, ended by a newline,
        // to its standard output, which is the pipe.
        std::string display;
        // Reads one byte at a time, each with up to 10 s to arrive, until the newline. On a
        // timeout or end of file the number read so far stays, and an empty one fails the suite.
        pollfd p{out, POLLIN, 0};
        char c = 0;
        while (::poll(&p, 1, 10'000) > 0 && ::read(out, &c, 1) == 1 && c != '\n') display.push_back(c);
        ::close(out);
        // Once set, DISPLAY makes X11Selection::open(nullptr, ...), GLFW, xclip and the peer tool
        // connect to this Xvfb. Unsetting WAYLAND_DISPLAY keeps programs that prefer Wayland from
        // going elsewhere.
        ASSERT_FALSE(display.empty()) << "Xvfb did not start";
        ::setenv("DISPLAY", (":" + display).c_str(), 1);
        ::unsetenv("WAYLAND_DISPLAY");
    }
    static void TearDownTestSuite() { stop(server_); }
    // A program already stopped through stop_started is gone from started_, so it is not signalled
    // a second time here.
    void TearDown() override {
        for (pid_t pid : started_) stop(pid);
    }

    // What xclip reads from the clipboard as `target`.
    static std::string read_back(const std::string& target = "UTF8_STRING") {
        int out = -1;
        const pid_t xclip = start({kTools[1], "-o", "-selection", "clipboard", "-t", target}, &out);
        // Returns a marker rather than an empty string, because an empty result means "nothing
        // served" to the tests that expect exactly that.
        if (xclip <= 0) return "<xclip did not start>";
        std::string output;
        char buffer[65536];
        ssize_t n;
        while ((n = ::read(out, buffer, sizeof buffer)) > 0) output.append(buffer, static_cast<std::size_t>(n));
        ::close(out);
        ::waitpid(xclip, nullptr, 0);
        return output;
    }

    // xclip serves `text` as `target` until it is stopped.
    void serve_with_xclip(const std::string& text, const std::string& target = "UTF8_STRING") {
        // The file name carries the pid, so test processes running side by side do not overwrite
        // each other's file. Within one process the file is reused.
        const std::filesystem::path file =
            std::filesystem::temp_directory_path() / ("tl-clipboard-" + std::to_string(::getpid()) + ".txt");
        // The temporary stream is destroyed at the end of this statement, which flushes the text
        // to disk before xclip reads it.
        std::ofstream(file, std::ios::binary) << text;
        // Stops everything the test started, not only an earlier xclip, and forgets the pids,
        // because they were reaped.
        for (pid_t pid : started_) stop(pid);
        started_.clear();
        // -quiet keeps xclip in the foreground, so the recorded pid is the process that serves and
        // can later be stopped.
        started_.push_back(
            start({kTools[1], "-quiet", "-i", "-selection", "clipboard", "-t", target, file.string()}, nullptr));
        // Served once xclip answers.
        ASSERT_TRUE(wait_for([&] { return read_back(target).size() == text.size(); })) << "xclip does not serve";
    }

    // What tl-selection-peer prints for these arguments.
    static std::string peer(std::vector<std::string> args) {
        // Without the tool the test gets a nonfatal failure and an empty answer, so the caller's
        // comparison fails too.
        const char* tool = std::getenv("TL_SELECTION_PEER");
        if (tool == nullptr) {
            ADD_FAILURE() << "TL_SELECTION_PEER names no tool";
            return {};
        }
        // The tool's path becomes argv[0], which is also the file that posix_spawn runs.
        args.insert(args.begin(), tool);
        int out = -1;
        const pid_t pid = start(args, &out);
        if (pid <= 0) return "<tl-selection-peer did not start>";
        std::string output;
        char buffer[4096];
        ssize_t n;
        while ((n = ::read(out, buffer, sizeof buffer)) > 0) output.append(buffer, static_cast<std::size_t>(n));
        ::close(out);
        ::waitpid(pid, nullptr, 0);
        return output;
    }
    // Starts tl-selection-peer with these arguments; its output on `out`.
    pid_t start_peer(std::vector<std::string> args, int* out) {
        const char* tool = std::getenv("TL_SELECTION_PEER");
        // Nothing is recorded when the tool is missing. A failed spawn is recorded as -1, which
        // stop ignores.
        if (tool == nullptr) return -1;
        args.insert(args.begin(), tool);
        const pid_t pid = start(args, out);
        started_.push_back(pid);
        return pid;
    }
    // Stops a program of started_ (once: its pid may be reused after).
    void stop_started(pid_t pid) {
        stop(pid);
        // The pid was reaped by stop, so it may belong to another process later; removing it keeps
        // TearDown from signalling that process.
        std::erase(started_, pid);
    }
    // Reads `out` until `line` came (true) or 10 s passed.
    static bool wait_line(int out, const std::string& line) {
        std::string seen;
        pollfd p{out, POLLIN, 0};
        char c = 0;
        // The line may show up anywhere in what was read, so earlier lines are skipped. Each byte
        // gets its own 10 s poll, so a peer that keeps writing other lines keeps this waiting.
        while (seen.find(line + "\n") == std::string::npos) {
            if (::poll(&p, 1, 10'000) <= 0 || ::read(out, &c, 1) != 1) return false;
            seen.push_back(c);
        }
        return true;
    }
    static std::string read_file(const std::filesystem::path& path) {
        // A missing file reads as an empty string.
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static std::string clipboard_owner() {
        // The peer prints the owner window followed by a newline. The newline is removed so the
        // value can be passed back as an argument.
        std::string owner = peer({"owner", "CLIPBOARD"});
        if (!owner.empty() && owner.back() == '\n') owner.pop_back();
        return owner;
    }

    // A paste through the widgets' clipboard, taken when it arrives.
    static std::optional<widgets::PastedText> paste(WindowClipboard& clipboard) {
        clipboard.request_paste();
        std::optional<widgets::PastedText> pasted;
        // Polls take_paste every 5 ms for up to 10 s. The result is nullopt when nothing arrived
        // in that time.
        wait_for([&] { return (pasted = clipboard.take_paste()).has_value(); });
        return pasted;
    }

    // Inline and static: the one Xvfb pid shared by every test of the suite.
    static inline pid_t server_ = -1;
    std::vector<pid_t> started_;
};

TEST_F(SystemClipboard, CopiedTextIsServedAsEveryTextTarget) {
    // Pieces of 4 KiB: the longer texts go incrementally.
    auto selection = X11Selection::open(nullptr, {}, {.max_property = 4096});
    ASSERT_NE(selection, nullptr);
    WindowClipboard clipboard(selection.get());
    std::string long_text;
    // Mixes one-, two- and three-byte UTF-8 characters in about 300,000 bytes, so pieces of 4096
    // bytes end inside characters.
    for (int i = 0; long_text.size() < 300'000; ++i) long_text += "line " + std::to_string(i) + " é 世界\n";
    for (const std::string& text : {std::string("héllo 世界\nsecond line\t{\"a\": [1, 2]}"), std::string("x"),
                                    std::string(4096, 'z'), long_text}) {
        // The trace only labels failures. Cutting at 20 bytes may split a character, which does
        // not matter here.
        SCOPED_TRACE(text.substr(0, 20) + " (" + std::to_string(text.size()) + " bytes)");
        ASSERT_EQ(clipboard.copy_text(text), std::nullopt);
        // Read again and again, as clipboard managers do.
        EXPECT_TRUE(read_back() == text);
        EXPECT_TRUE(read_back("text/plain;charset=utf-8") == text);
        EXPECT_TRUE(read_back("TEXT") == text);
    }
    // Latin-1 for the old target: what it lacks becomes "?".
    ASSERT_EQ(clipboard.copy_text("héllo 世界"), std::nullopt);
    EXPECT_EQ(read_back("STRING"), "h\xe9llo ??");
    // TARGETS comes back as text listing atom names, so each target is looked for as a substring.
    const std::string targets = read_back("TARGETS");
    for (const char* target : {"TARGETS", "UTF8_STRING", "STRING", "TEXT", "MULTIPLE", "TIMESTAMP"}) {
        EXPECT_NE(targets.find(target), std::string::npos) << targets;
    }
    std::string long_latin1;
    // Builds at least 50,000 bytes of Latin-1 in which every line starts with the high bytes 0xE9
    // and 0xE8. That is far more than one 4096-byte piece.
    for (int i = 0; long_latin1.size() < 50'000; ++i) long_latin1 += "\xe9\xe8 " + std::to_string(i) + "\n";
    std::string long_utf8;
    for (char c : long_latin1) {
        if (static_cast<unsigned char>(c) < 0x80) {
            long_utf8.push_back(c);
        } else {
            // Each high byte becomes its two-byte UTF-8 form. The UTF-8 copy is longer, and the
            // STRING read must give back exactly the Latin-1 bytes.
            long_utf8 += c == '\xe9' ? "é" : "è";
        }
    }
    ASSERT_EQ(clipboard.copy_text(long_utf8), std::nullopt);
    EXPECT_TRUE(read_back("STRING") == long_latin1);
}

// A result goes on the clipboard as the bytes the tab holds: no copy is
// made, other programs read it byte for byte, and it stays served after the
// tab's result has been replaced.
TEST_F(SystemClipboard, ASharedResultIsServedAsTheTabsOwnBytes) {
    auto selection = X11Selection::open(nullptr, {}, {.max_property = 65536});
    ASSERT_NE(selection, nullptr);
    WindowClipboard clipboard(selection.get());
    std::string text;
    // About 3 MB with pieces of 65536 bytes, so it is served incrementally.
    for (int i = 0; text.size() < 3'000'000; ++i) text += "{\"n\": " + std::to_string(i) + ", \"s\": \"é 世界\"}\n";
    ResultText output = ResultText::made(text);
    ASSERT_EQ(clipboard.copy_shared(output.share()), std::nullopt);
    EXPECT_EQ(selection->owned_text(), output.share());
    // Replacing the tab's result drops the tab's hold. The reads below pass only if the selection
    // keeps the old bytes alive by itself.
    output = ResultText::made("{}");
    EXPECT_TRUE(read_back() == text);
    EXPECT_TRUE(read_back("text/plain;charset=utf-8") == text);

    // With no selection, copy_shared returns the NoConnection message instead of serving.
    WindowClipboard none(nullptr);
    EXPECT_EQ(none.copy_shared(output.share()),
              "剪贴板不可用：The selected clipboard is not supported with the current system configuration.");
}

TEST_F(SystemClipboard, SeveralRequestorsAtOnceEachGetTheWholeText) {
    auto owner = X11Selection::open(nullptr, {}, {.max_property = 8192});
    ASSERT_NE(owner, nullptr);
    WindowClipboard clipboard(owner.get());
    std::string text;
    // About 2 MB with pieces of 8192 bytes: hundreds of incremental pieces for each requestor.
    for (int i = 0; text.size() < 2'000'000; ++i) text += "{\"n\": " + std::to_string(i) + "}\n";
    ASSERT_EQ(clipboard.copy_text(text), std::nullopt);
    // Four xclips and another program's clipboard read at the same time.
    const std::filesystem::path dir = std::filesystem::temp_directory_path();
    std::vector<pid_t> readers;
    for (int i = 0; i < 4; ++i) {
        // Output goes to files, not pipes: nothing reads these readers until the paste below is
        // done, and a full pipe would stall each of them.
        readers.push_back(start({kTools[1], "-o", "-selection", "clipboard"}, nullptr,
                                (dir / ("tl-clipboard-read-" + std::to_string(i))).string()));
    }
    // A second selection has its own connection, so its paste reaches the first one like any other
    // program's request, while the xclips may still be reading.
    auto other = X11Selection::open(nullptr, {}, {.max_property = 8192});
    ASSERT_NE(other, nullptr);
    WindowClipboard other_clipboard(other.get());
    const std::optional<widgets::PastedText> pasted = paste(other_clipboard);
    ASSERT_TRUE(pasted.has_value());
    EXPECT_TRUE(pasted->view() == text) << pasted->view().size() << " bytes of " << text.size();
    for (int i = 0; i < 4; ++i) {
        ::waitpid(readers[static_cast<std::size_t>(i)], nullptr, 0);
        const std::filesystem::path file = dir / ("tl-clipboard-read-" + std::to_string(i));
        std::ifstream in(file, std::ios::binary);
        const std::string read{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_TRUE(read == text) << i << ": " << read.size() << " bytes";
        std::filesystem::remove(file);
    }
}

// Any program can send the owner a SelectionClear: only a clipboard that
// another program really took ends the serving.
TEST_F(SystemClipboard, AForgedClearLeavesTheClipboardServed) {
    auto selection = X11Selection::open(nullptr, {});
    ASSERT_NE(selection, nullptr);
    WindowClipboard clipboard(selection.get());
    ASSERT_EQ(clipboard.copy_text("still ours"), std::nullopt);
    // The peer sends a SelectionClear naming our owner window without taking the selection itself.
    peer({"clear", clipboard_owner(), "CLIPBOARD"});
    EXPECT_EQ(read_back(), "still ours");
    EXPECT_NE(selection->owned_text(), nullptr);
    // xclip really takes the clipboard. Only then must the owner let go of its text.
    serve_with_xclip("theirs");
    EXPECT_TRUE(wait_for([&] { return selection->owned_text() == nullptr; }));
}

// Every pair of a MULTIPLE request comes back: the first ones converted, the
// ones past what one request is served as refused (None), a list too long
// to read refused whole.
TEST_F(SystemClipboard, MultipleAnswersEveryPair) {
    auto selection = X11Selection::open(nullptr, {});
    ASSERT_NE(selection, nullptr);
    WindowClipboard clipboard(selection.get());
    ASSERT_EQ(clipboard.copy_text("many"), std::nullopt);
    const struct {
        const char* pairs;
        const char* answer;
    } cases[] = {
        {"3", "pairs 3 converted 3 refused 0\n"},
        {"512", "pairs 512 converted 512 refused 0\n"},
        {"15000", "pairs 15000 converted 512 refused 14488\n"},
        {"140000", "refused\n"},
    };
    // At most 512 pairs are converted per request. For 15000 pairs, 512 are converted and 15000 −
    // 512 = 14488 are refused. 140000 pairs is past what the owner reads, so the whole request is
    // refused.
    for (const auto& c : cases) EXPECT_EQ(peer({"multiple", c.pairs}), c.answer) << c.pairs;
    // After all these requests the clipboard still serves normally.
    EXPECT_EQ(read_back(), "many");
}

// Another program's window that asks for the clipboard incrementally and
// then stops taking pieces, or goes away.
class StallingRequestor {
public:
    StallingRequestor() {
        // Opens its own connection, independent of the owner's, like a separate program.
        connection_ = xcb_connect(nullptr, nullptr);
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        window_ = xcb_generate_id(connection_);
        // Asks for PropertyNotify on its own window, which tells it each time the owner writes a
        // new piece into the property. The window is 1×1, input-only and never mapped.
        const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    }
    // Disconnecting also destroys the window on the server.
    ~StallingRequestor() { xcb_disconnect(connection_); }

    // Asks, takes the INCR announcement and the first piece, then stops.
    bool take_first_piece() {
        const xcb_atom_t clipboard = atom("CLIPBOARD"), target = atom("UTF8_STRING"), property = atom("TL_TEST");
        const xcb_atom_t incr = atom("INCR");
        xcb_convert_selection(connection_, window_, clipboard, target, property, XCB_CURRENT_TIME);
        xcb_flush(connection_);
        int pieces = 0;
        // xcb_wait_for_event returns null once the connection fails, which ends the loop with
        // false.
        while (xcb_generic_event_t* event = xcb_wait_for_event(connection_)) {
            // Clearing the top bit treats events sent with SendEvent like events from the server.
            const int type = event->response_type & 0x7F;
            const bool announced = type == XCB_SELECTION_NOTIFY;
            const bool piece = type == XCB_PROPERTY_NOTIFY &&
                               reinterpret_cast<xcb_property_notify_event_t*>(event)->state == XCB_PROPERTY_NEW_VALUE;
            std::free(event);
            if (!announced && !piece) continue;
            // Reading with delete set removes the property. In an incremental transfer that
            // deletion is what asks the owner for the next piece. The length is 1 << 20 four-byte
            // units.
            xcb_get_property_reply_t* reply = xcb_get_property_reply(
                connection_, xcb_get_property(connection_, 1, window_, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 20),
                nullptr);
            // With 100,000 bytes and pieces of 4096, the answer must announce INCR. Any other
            // type, or no reply, is a failure.
            const bool ok = reply != nullptr && (!announced || reply->type == incr);
            std::free(reply);
            if (!ok) return false;
            // The first piece is read and deleted, so the owner writes a second one. Nobody reads
            // it, and the transfer then waits on this window.
            if (piece && ++pieces == 1) return true;
        }
        return false;
    }
    void vanish() {
        // Destroying the window leaves the owner no place to put further pieces.
        xcb_destroy_window(connection_, window_);
        xcb_flush(connection_);
    }

private:
    xcb_atom_t atom(const char* name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
        // XCB_NONE when the server gave no reply.
        const xcb_atom_t value = reply != nullptr ? reply->atom : XCB_NONE;
        std::free(reply);
        return value;
    }
    xcb_connection_t* connection_;
    xcb_window_t window_;
};

TEST_F(SystemClipboard, ARequestorThatStopsReadingIsGivenUpAndItsTextReleased) {
    struct Case {
        const char* name;
        Millis timeout;
        bool vanishes;
    };
    // The stalling case has a 300 ms timeout. The vanishing case has 60 s, so within the 5 s wait
    // only noticing that the window is gone can release the text.
    for (const Case c : {Case{"stalls", 300ms, false}, Case{"vanishes", 60s, true}}) {
        SCOPED_TRACE(c.name);
        auto selection = X11Selection::open(nullptr, {}, {.timeout = c.timeout, .max_property = 4096});
        ASSERT_NE(selection, nullptr);
        auto text = std::make_shared<const std::string>(100'000, 'q');
        // The weak pointer watches the text without keeping it alive.
        const std::weak_ptr<const std::string> served = text;
        // own takes the only strong reference, so `served` expires once the selection and every
        // transfer have dropped it.
        ASSERT_EQ(selection->own(std::move(text)), std::nullopt);
        StallingRequestor requestor;
        ASSERT_TRUE(requestor.take_first_piece());
        // Another copy: only the transfer under way still holds the text.
        ASSERT_EQ(selection->own(std::make_shared<const std::string>("next")), std::nullopt);
        EXPECT_FALSE(served.expired());
        if (c.vanishes) requestor.vanish();
        // Passes only when the stalled transfer was given up and released its reference within 5
        // s.
        EXPECT_TRUE(wait_for([&] { return served.expired(); }, 5s));
        // The clipboard goes on serving others.
        EXPECT_EQ(read_back(), "next");
    }
}

// A clipboard manager: asked to save the clipboard (SAVE_TARGETS), it reads
// the text as UTF8_STRING and then says it is done.
class ClipboardManager {
public:
    ClipboardManager() {
        connection_ = xcb_connect(nullptr, nullptr);
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        window_ = xcb_generate_id(connection_);
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        // Owns CLIPBOARD_MANAGER, the selection an owner looks for when it wants its text saved.
        xcb_set_selection_owner(connection_, window_, atom("CLIPBOARD_MANAGER"), XCB_CURRENT_TIME);
        // Owned once the server answers after it.
        std::free(xcb_get_selection_owner_reply(
            connection_, xcb_get_selection_owner(connection_, atom("CLIPBOARD_MANAGER")), nullptr));
        // Events are served on this thread. The constructor returns once ownership is confirmed.
        thread_ = std::thread([this] { serve(); });
    }
    ~ClipboardManager() {
        ::shutdown(xcb_get_file_descriptor(connection_), SHUT_RDWR);  // ends a wait nothing answers
        // Joined before disconnecting, so the thread never uses a closed connection.
        thread_.join();
        xcb_disconnect(connection_);
    }
    // What it saved; empty when it was not asked within 10 s.
    std::string saved() {
        // get_future may be called only once per promise, so saved() may be called once per
        // manager.
        std::future<std::string> saved = saved_.get_future();
        return saved.wait_for(10s) == std::future_status::ready ? saved.get() : std::string();
    }

private:
    void serve() {
        const xcb_atom_t manager = atom("CLIPBOARD_MANAGER"), save = atom("SAVE_TARGETS");
        const xcb_atom_t clipboard = atom("CLIPBOARD"), property = atom("TL_SAVED");
        xcb_selection_request_event_t asked{};
        while (xcb_generic_event_t* event = xcb_wait_for_event(connection_)) {
            const int type = event->response_type & 0x7F;
            if (type == XCB_SELECTION_REQUEST) {
                // Keeps the request, because the answer sent after the conversion must name its
                // requestor, time and property.
                asked = *reinterpret_cast<xcb_selection_request_event_t*>(event);
                if (asked.selection == manager && asked.target == save) {
                    // On SAVE_TARGETS, the manager converts CLIPBOARD to UTF8_STRING into its own
                    // TL_SAVED property.
                    xcb_convert_selection(connection_, window_, clipboard, atom("UTF8_STRING"), property,
                                          XCB_CURRENT_TIME);
                    xcb_flush(connection_);
                }
            } else if (type == XCB_SELECTION_NOTIFY) {
                xcb_get_property_reply_t* reply = xcb_get_property_reply(
                    connection_,
                    xcb_get_property(connection_, 1, window_, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 20),
                    nullptr);
                std::string text;
                if (reply != nullptr) {
                    // No reply leaves the saved text empty.
                    text.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                                static_cast<std::size_t>(xcb_get_property_value_length(reply)));
                }
                std::free(reply);
                // Telling the requestor that the SAVE_TARGETS conversion is done, with the
                // property it asked for, is what lets the owner finish.
                xcb_selection_notify_event_t done{};
                done.response_type = XCB_SELECTION_NOTIFY;
                done.time = asked.time;
                done.requestor = asked.requestor;
                done.selection = manager;
                done.target = save;
                done.property = asked.property;
                xcb_send_event(connection_, 0, asked.requestor, XCB_EVENT_MASK_NO_EVENT,
                               reinterpret_cast<const char*>(&done));
                xcb_flush(connection_);
                std::free(event);
                // Set after the answer is sent. The thread then returns and serves nothing more.
                saved_.set_value(std::move(text));
                return;
            }
            std::free(event);
        }
    }
    xcb_atom_t atom(const char* name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
        const xcb_atom_t value = reply != nullptr ? reply->atom : XCB_NONE;
        std::free(reply);
        return value;
    }
    xcb_connection_t* connection_;
    xcb_window_t window_;
    std::thread thread_;
    std::promise<std::string> saved_;
};

TEST_F(SystemClipboard, ARunningClipboardManagerKeepsTheTextAfterTheProgramEnds) {
    auto selection = X11Selection::open(nullptr, {});
    ASSERT_NE(selection, nullptr);
    WindowClipboard clipboard(selection.get());
    ASSERT_EQ(clipboard.copy_text("kept {\"after\": \"exit\"}"), std::nullopt);
    ClipboardManager manager;
    // Destroying the selection is what hands the text to the running manager. saved() then waits
    // up to 10 s for it.
    selection.reset();
    EXPECT_EQ(manager.saved(), "kept {\"after\": \"exit\"}");
}

// At exit the text goes to a running clipboard manager first: for at most
// 2 s from the close whatever arrives meanwhile, serving only the manager,
// and no longer than it takes the manager to have the text.
TEST_F(SystemClipboard, AtExitTheManagerIsHandedTheTextWithinTwoSeconds) {
    std::string in_pieces;
    for (int i = 0; in_pieces.size() < 3'000'000; ++i) in_pieces += "{\"n\": " + std::to_string(i) + "}\n";
    const std::filesystem::path saved_file =
        std::filesystem::temp_directory_path() / ("tl-clipboard-saved-" + std::to_string(::getpid()));
    const struct {
        const char* name;
        std::string text;
        // Passed to the peer manager as the delay between pieces it takes. At 4000 ms, even the
        // second piece comes after the 2 s limit.
        const char* piece_delay_ms;
        bool saved;  // else the time is up first
    } cases[] = {
        {"saves at once", "kept {\"after\": \"exit\"}", "0", true},
        {"saves a text in pieces", in_pieces, "0", true},
        {"takes a piece every 4 s", in_pieces, "4000", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(saved_file);
        auto selection = X11Selection::open(nullptr, {});
        ASSERT_NE(selection, nullptr);
        // Owns the text directly, without a WindowClipboard.
        ASSERT_EQ(selection->own(std::make_shared<const std::string>(c.text)), std::nullopt);
        // Another program asks for the targets every 100 ms all along.
        const pid_t poller = start_peer({"poll", "TARGETS", "100"}, nullptr);
        // A program that read the text and ended: the manager, which
        // connects next, gets the ids of its client.
        ASSERT_TRUE(read_back() == c.text);
        std::this_thread::sleep_for(200ms);  // the server lets its client go
        int out = -1;
        // The peer manager prints "ready" once it owns the manager selection and "asked" when the
        // save request reaches it.
        const pid_t manager = start_peer({"manager", saved_file.string(), c.piece_delay_ms}, &out);
        ASSERT_TRUE(wait_line(out, "ready"));
        const auto closed = std::chrono::steady_clock::now();
        // Reset on another thread, because destroying the selection blocks during the handover.
        // The thread returns the time it ended.
        auto ended = std::async(std::launch::async, [&] {
            selection.reset();
            return std::chrono::steady_clock::now();
        });
        if (!c.saved) {
            // Meanwhile nobody else is served.
            std::this_thread::sleep_for(300ms);
            EXPECT_EQ(read_back().size(), 0u);
        }
        EXPECT_TRUE(wait_line(out, "asked"));
        // Checked before the assertions so that the poller is stopped in every case.
        const bool in_time = ended.wait_for(10s) == std::future_status::ready;
        stop_started(poller);
        EXPECT_TRUE(in_time) << "the program did not end while another program kept asking";
        // The 2 s limit plus slack: the close must end well before 4 s even when the manager is
        // slow.
        EXPECT_LT(ended.get() - closed, 4s);
        if (c.saved) {
            // It ends by itself once it has saved the text.
            EXPECT_TRUE(wait_for([&] { return ::waitpid(manager, nullptr, WNOHANG) == manager; }));
            std::erase(started_, manager);
            EXPECT_TRUE(read_file(saved_file) == c.text) << read_file(saved_file).size() << " bytes";
        } else {
            stop_started(manager);
        }
        ::close(out);
    }
    std::filesystem::remove(saved_file);
}

// A manager that reads each new text by itself (as desktop clipboard
// managers do) already has it: the program ends without asking it again.
TEST_F(SystemClipboard, AManagerThatAlreadyHasTheTextIsNotAskedAgain) {
    const std::filesystem::path saved_file =
        std::filesystem::temp_directory_path() / ("tl-clipboard-watched-" + std::to_string(::getpid()));
    auto selection = X11Selection::open(nullptr, {});
    ASSERT_NE(selection, nullptr);
    ASSERT_EQ(selection->own(std::make_shared<const std::string>("watched")), std::nullopt);
    int out = -1;
    const pid_t watcher = start_peer({"watcher", saved_file.string()}, &out);
    // The watcher prints "saved" once it has read the new text by itself.
    ASSERT_TRUE(wait_line(out, "saved"));
    EXPECT_EQ(read_file(saved_file), "watched");
    // Gives the watcher time to be known as having the text before the selection closes.
    std::this_thread::sleep_for(500ms);
    selection.reset();
    stop_started(watcher);
    std::string said;
    char buffer[256];
    // The watcher has been stopped, so this read ends at end of file. Any output, such as "asked",
    // fails the test.
    for (ssize_t n; (n = ::read(out, buffer, sizeof buffer)) > 0;) said.append(buffer, static_cast<std::size_t>(n));
    ::close(out);
    EXPECT_EQ(said, "");
    std::filesystem::remove(saved_file);
}

TEST_F(SystemClipboard, PastesArriveWholeUpToTheLimitAndStopPastIt) {
    constexpr std::size_t kLimit = 600'000;
    std::atomic<int> arrivals{0};
    // The callback counts arrivals. read_limit caps the size of a paste that is accepted.
    auto selection = X11Selection::open(nullptr, [&] { ++arrivals; }, {.read_limit = kLimit});
    ASSERT_NE(selection, nullptr);
    WindowClipboard clipboard(selection.get());
    std::string at_limit;
    for (int i = 0; at_limit.size() < kLimit; ++i) at_limit += "value " + std::to_string(i) + " ü\n";
    // Cut to exactly kLimit bytes, so the cases test a paste at the limit and one byte past it.
    at_limit.resize(kLimit);
    const struct {
        std::string served;
        std::string target;
        std::string pasted;  // empty: refused
    } cases[] = {
        {"paste me", "UTF8_STRING", "paste me"},
        {at_limit, "UTF8_STRING", at_limit},
        {at_limit + "x", "UTF8_STRING", ""},
        // A program that offers only Latin-1; bytes that are not UTF-8
        // become U+FFFD.
        {"caf\xe9", "STRING", "café"},
        {"a\xff"
         "b",
         "UTF8_STRING",
         "a\xEF\xBF\xBD"
         "b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.served.substr(0, 10) + " (" + std::to_string(c.served.size()) + " bytes)");
        serve_with_xclip(c.served, c.target);
        // Each paste must call the callback at least once.
        const int before = arrivals.load();
        const std::optional<widgets::PastedText> pasted = paste(clipboard);
        ASSERT_TRUE(pasted.has_value());
        EXPECT_GT(arrivals.load(), before);
        // too_large is set exactly when the case expects the paste to be refused.
        EXPECT_EQ(pasted->too_large, c.pasted.empty());
        EXPECT_TRUE(pasted->view() == c.pasted);
    }
    // The program's own text comes back at once, without a copy.
    ASSERT_EQ(clipboard.copy_text("ours"), std::nullopt);
    clipboard.request_paste();
    // The program's own text is taken right after the request, with no waiting, and shares the
    // selection's object.
    const std::optional<widgets::PastedText> own = clipboard.take_paste();
    ASSERT_TRUE(own.has_value());
    EXPECT_EQ(own->shared, selection->owned_text());
    // A paste given up leaves nothing to take.
    serve_with_xclip("late");
    clipboard.request_paste();
    // After a cancel, even a paste that arrives later must leave nothing to take.
    clipboard.cancel_paste();
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(clipboard.take_paste(), std::nullopt);
}

TEST_F(SystemClipboard, TextThatCannotBeHandedOver) {
    auto selection = X11Selection::open(nullptr, {});
    ASSERT_NE(selection, nullptr);
    WindowClipboard clipboard(selection.get());
    const std::string conversion =
        "剪贴板不可用：The image or the text that was about the be transferred to/from the clipboard could not be "
        "converted to the appropriate format.";
    // A text with a NUL byte and one that is not UTF-8 ("caf" then 0xE9) both get the conversion
    // message.
    for (const std::string& text : {std::string("a\0b", 3), std::string("caf\xe9")}) {
        EXPECT_EQ(clipboard.copy_text(text), conversion);
    }
    // No display to serve on.
    WindowClipboard none(nullptr);
    EXPECT_EQ(none.copy_text("x"),
              "剪贴板不可用：The selected clipboard is not supported with the current system configuration.");
    // No server listens on :999, so open returns null.
    EXPECT_EQ(X11Selection::open(":999", {}), nullptr);
}

TEST(ClipboardError, TheFacilitysMessages) {
    const struct {
        SelectionFailure failure;
        std::string text;
    } cases[] = {
        {SelectionFailure::NoConnection,
         "剪贴板不可用：The selected clipboard is not supported with the current system configuration."},
        {SelectionFailure::Occupied,
         "剪贴板不可用：The native clipboard is not accessible due to being held by another party."},
        {SelectionFailure::NoAnswer,
         "剪贴板不可用：Unknown error while interacting with the clipboard: the display server did not answer in time"},
    };
    // Each SelectionFailure maps to the message a user sees.
    for (const auto& c : cases) EXPECT_EQ(clipboard_error(c.failure).display_text(), c.text);
}

TEST_F(SystemClipboard, AnXErrorOfTheWindowIsLoggedAndTheProgramGoesOn) {
    int out = -1;
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    // Forked, so a program ended by an X error ends only the child, and the parent can read its
    // log and exit status.
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(fds[1], STDOUT_FILENO);
        // The child's log goes to its standard output, which is the pipe, at Warn level.
        log::init({log::Filter{{{"", log::Level::Warn}}}, false});
        // Exit codes 2 and 3 set GLFW failures apart from the success code 0.
        if (glfwInit() != GLFW_TRUE) std::_Exit(2);
        glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
        glfwWindowHint(GLFW_CLIENT_API, GLFW_NO_API);
        keep_x_error_handlers();
        // A window made meanwhile: GLFW puts a handler of its own around it.
        if (glfwCreateWindow(100, 100, "errors", nullptr, nullptr) == nullptr) std::_Exit(3);
        // Called again after the window exists.
        keep_x_error_handlers();
        Display* display = glfwGetX11Display();
        XMapWindow(display, 0x3FFFFFF);  // no such window
        // XSync makes the server report the error for the mapping now.
        XSync(display, False);
        glfwPollEvents();
        // std::_Exit does not flush stdio buffers, so the log is flushed first.
        std::fflush(stdout);
        std::_Exit(0);
    }
    ::close(fds[1]);
    out = fds[0];
    std::string log;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(out, buffer, sizeof buffer)) > 0) log.append(buffer, static_cast<std::size_t>(n));
    ::close(out);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << log;
    // The log must hold the window system's message and the X error name. An exit status other
    // than 0 would mean the error ended the child.
    EXPECT_NE(log.find("窗口系统拒绝了一个请求"), std::string::npos) << log;
    EXPECT_NE(log.find("BadWindow"), std::string::npos) << log;
}

}  // namespace
}  // namespace tl::app::runner
