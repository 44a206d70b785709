// File dialogs through a fake desktop portal on a private session bus, and
// through a fake zenity when no portal answers.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "test_support.hpp"
#include "tl/platform/dialogs.hpp"

namespace fs = std::filesystem;
using namespace tl::platform;
using namespace tl::platform::test;

namespace {

// Throws instead of returning a path when the variable is absent.
std::string test_data(const std::string& name) {
    const char* dir = std::getenv("TL_PLATFORM_TEST_DATA");
    if (dir == nullptr) throw std::runtime_error("TL_PLATFORM_TEST_DATA is not set (run the tests through ctest)");
    return std::string(dir) + "/" + name;
}

// Logs each argument on its own line, so the log shows where one argument ends; prints the answer
// only when it is set and non-empty, and exits with FAKE_ZENITY_STATUS, 0 by default.
const char* kFakeZenity =
    "#!/bin/sh\n"
    "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$FAKE_ZENITY_LOG\"; done\n"
    "[ -n \"$FAKE_ZENITY_ANSWER\" ] && printf '%s\\n' \"$FAKE_ZENITY_ANSWER\"\n"
    "exit \"${FAKE_ZENITY_STATUS:-0}\"\n";

// A private session bus for this test binary, a fake zenity first on PATH.
class Dialogs : public testing::Test {
protected:
    static void SetUpTestSuite() {
        const std::string daemon = require_tool("dbus-daemon");
        require_tool("python3");
        // The daemon prints its address on stdout; setting DBUS_SESSION_BUS_ADDRESS to it makes
        // the dialogs reach this bus and no other.
        bus_ = new Child(start_process({daemon, "--session", "--nofork", "--print-address=1"}));
        const std::string address = bus_->read_line();
        ASSERT_FALSE(address.empty());
        ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
    }
    static void TearDownTestSuite() {
        if (bus_ != nullptr) {
            ::kill(bus_->pid, SIGTERM);
            bus_->finish();
            delete bus_;
            bus_ = nullptr;
        }
    }

    void SetUp() override {
        // Each test writes an executable fake zenity into its own folder, puts that folder first
        // on PATH and clears the answer and status, so zenity prints nothing and exits 0 unless a
        // test says otherwise.
        write_file(dir_ / "bin" / "zenity", kFakeZenity);
        ::chmod((dir_ / "bin" / "zenity").c_str(), 0755);
        saved_path_ = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
        ::setenv("PATH", ((dir_ / "bin").string() + ":" + saved_path_).c_str(), 1);
        ::setenv("FAKE_ZENITY_LOG", (dir_ / "zenity.log").c_str(), 1);
        ::unsetenv("FAKE_ZENITY_ANSWER");
        ::unsetenv("FAKE_ZENITY_STATUS");
    }
    void TearDown() override {
        // Does nothing when no portal was started; PATH is restored afterwards from the saved
        // value.
        stop_portal();
        ::setenv("PATH", saved_path_.c_str(), 1);
    }

    // The fake portal gets its log file and the answer to give; waiting for "ready" makes sure it
    // is on the bus before a dialog is asked for.
    void start_portal(const std::string& answer) {
        portal_ =
            start_process({"/usr/bin/python3", test_data("fake_portal.py"), (dir_ / "portal.log").string(), answer});
        ASSERT_EQ(portal_->read_line(), "ready");
    }
    void stop_portal() {
        if (!portal_) return;
        ::kill(portal_->pid, SIGTERM);
        portal_->finish();
        // Emptying the optional lets a later start_portal in the same test begin afresh.
        portal_.reset();
    }
    std::string portal_log() { return fs::exists(dir_ / "portal.log") ? read_file(dir_ / "portal.log") : ""; }
    std::string zenity_log() { return fs::exists(dir_ / "zenity.log") ? read_file(dir_ / "zenity.log") : ""; }

    TempDir dir_;
    std::optional<Child> portal_;
    std::string saved_path_;
    static Child* bus_;
};

Child* Dialogs::bus_ = nullptr;

// Both filter groups as the portal log must show them; zenity gets the same groups as
// --file-filter arguments.
const std::string kFilters =
    "\"filters\": [[\"JSON\", [[0, \"*.json\"], [0, \"*.json5\"], [0, \"*.jsonc\"], [0, \"*.txt\"]]], "
    "[\"All files\", [[0, \"*\"]]]]";

}  // namespace

TEST_F(Dialogs, PortalOpenFile) {
    // The answer is a percent-encoded file URI; the chosen path is its decoded form, with a space
    // and a Chinese name.
    start_portal("file:///home/u/my%20docs/%E6%95%B0%E6%8D%AE.json");
    const auto chosen = pick_open_file("打开文件");
    ASSERT_TRUE(chosen);
    EXPECT_EQ(*chosen, "/home/u/my docs/数据.json");
    const std::string log = portal_log();
    EXPECT_NE(log.find("\"method\": \"OpenFile\""), std::string::npos) << log;
    EXPECT_NE(log.find("\"title\": \"打开文件\""), std::string::npos) << log;
    EXPECT_NE(log.find("\"parent\": \"\""), std::string::npos) << log;
    EXPECT_NE(log.find(kFilters), std::string::npos) << log;
    EXPECT_NE(log.find("\"handle_token\": \"travlo_"), std::string::npos) << log;
    EXPECT_NE(log.find("\"modal\": true"), std::string::npos) << log;
    // An open request carries no suggested name.
    EXPECT_EQ(log.find("current_name"), std::string::npos) << log;
    EXPECT_EQ(zenity_log(), "");
}

TEST_F(Dialogs, PortalSaveFile) {
    start_portal("file:///tmp/out.json");
    const auto chosen = pick_save_file("另存为", "report \"final\".json");
    ASSERT_TRUE(chosen);
    EXPECT_EQ(*chosen, "/tmp/out.json");
    const std::string log = portal_log();
    EXPECT_NE(log.find("\"method\": \"SaveFile\""), std::string::npos) << log;
    // The quotes in the suggested name arrive escaped in the logged request.
    EXPECT_NE(log.find("\"current_name\": \"report \\\"final\\\".json\""), std::string::npos) << log;
    EXPECT_NE(log.find(kFilters), std::string::npos) << log;
    EXPECT_EQ(zenity_log(), "");
}

TEST_F(Dialogs, PortalCancelOrGoneGivesNothing) {
    // None of the three answers gives a path, and since the portal took each request, zenity is
    // not tried.
    for (const std::string answer : {"cancel", "vanish", "https://example.com/x.json"}) {
        SCOPED_TRACE(answer);
        start_portal(answer);
        EXPECT_FALSE(pick_open_file("t"));
        stop_portal();
    }
    // The portal took the request each time: zenity never ran.
    EXPECT_EQ(zenity_log(), "");
}

// No portal is started, so the dialog falls back to zenity; the log lists its arguments in order.
TEST_F(Dialogs, ZenityWithoutPortal) {
    ::setenv("FAKE_ZENITY_ANSWER", "/home/u/chosen file.json", 1);
    const auto chosen = pick_open_file("打开");
    ASSERT_TRUE(chosen);
    EXPECT_EQ(*chosen, "/home/u/chosen file.json");
    EXPECT_EQ(zenity_log(),
              "--file-selection\n--title=打开\n--file-filter=JSON | *.json *.json5 *.jsonc *.txt\n"
              "--file-filter=All files | *\n");
}

TEST_F(Dialogs, ZenitySaveTakesTheNameAsOneArgument) {
    ::setenv("FAKE_ZENITY_ANSWER", "/tmp/x.json", 1);
    // A name full of shell syntax must reach zenity as one --filename argument and run nothing, so
    // neither marker file may appear.
    const std::string hostile =
        "a\"; touch " + (dir_ / "pwned").string() + "; $(touch " + (dir_ / "pwned2").string() + ").json";
    const auto chosen = pick_save_file("保存", hostile);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(*chosen, "/tmp/x.json");
    EXPECT_EQ(zenity_log(), "--file-selection\n--title=保存\n--save\n--confirm-overwrite\n--filename=" + hostile +
                                "\n--file-filter=JSON | *.json *.json5 *.jsonc *.txt\n--file-filter=All files | *\n");
    EXPECT_FALSE(fs::exists(dir_ / "pwned"));
    EXPECT_FALSE(fs::exists(dir_ / "pwned2"));
}

TEST_F(Dialogs, ZenityCancelledOrMissing) {
    ::setenv("FAKE_ZENITY_ANSWER", "/tmp/ignored.json", 1);
    ::setenv("FAKE_ZENITY_STATUS", "1", 1);
    // Exit status 1 counts as a cancel even though an answer was printed.
    EXPECT_FALSE(pick_open_file("t"));
    ::setenv("FAKE_ZENITY_STATUS", "0", 1);
    ::setenv("FAKE_ZENITY_ANSWER", "", 1);
    // Status 0 with empty output also gives nothing.
    EXPECT_FALSE(pick_open_file("t"));
    // No zenity anywhere: nothing, like a cancel.
    fs::create_directories(dir_ / "empty");
    ::setenv("PATH", (dir_ / "empty").c_str(), 1);
    // PATH holds only an empty folder, so zenity cannot be found.
    EXPECT_FALSE(pick_save_file("t", "x.json"));
}
