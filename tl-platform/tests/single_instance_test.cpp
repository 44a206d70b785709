// The single-instance lock between real processes, and the hand-over file.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "test_support.hpp"
#include "tl/platform/single_instance.hpp"

namespace fs = std::filesystem;
using namespace tl::platform;
using namespace tl::platform::test;

namespace {

// A name no other test run uses at the same time.
std::string unique_identifier(const std::string& what) {
    // The pid and a steady_clock count make the name differ between concurrent runs and between
    // calls within one run.
    return "com.morvane.travlo.test." + what + "." + std::to_string(::getpid()) + "." +
           std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
}

// Only HOME is set, so the hand-over file lands under the temp folder.
UserDirs dirs_in(const TempDir& dir) {
    EnvVars env;
    env.home = dir.path().string();
    return resolve_user_dirs(env);
}

// The HOME assignment plus the bare XDG names go to the child, whose state folder must match
// dirs_in(home) for the hand-over checks to read what the child wrote.
std::vector<std::string> home_env(const TempDir& dir) {
    return {"HOME=" + dir.path().string(), "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"};
}

}  // namespace

TEST(InstanceLock, IdentifierHoldsTheUserId) {
    // The name carries the calling user's uid and must fit within kMaxInstanceIdentifier.
    EXPECT_EQ(instance_identifier(), "com.morvane.travlo.uid" + std::to_string(::getuid()));
    EXPECT_LE(instance_identifier().size(), kMaxInstanceIdentifier);
}

TEST(InstanceLock, InstancesWithOtherDataDirectoriesDoNotMeet) {
    UserDirs a, b;
    a.data_dir = "/home/u/.local/share/travlo";
    b.data_dir = "/tmp/other/.local/share/travlo";
    const std::string id_a = instance_identifier(a);
    // rfind(..., 0) == 0 is a prefix test: the per-directory name extends the plain name with
    // ".d".
    EXPECT_EQ(id_a.rfind(instance_identifier() + ".d", 0), 0u);
    // The same directories always give the same name, while other directories give another.
    EXPECT_EQ(id_a, instance_identifier(a));
    EXPECT_NE(id_a, instance_identifier(b));
    EXPECT_LE(id_a.size(), kMaxInstanceIdentifier);

    // A second lock under the same directories is refused, under others it is held.
    auto first = acquire_instance_lock(id_a);
    // The outer result reports an error, and the inner optional is empty when another holder has
    // the name. Here there is no error and the lock is held.
    ASSERT_TRUE(first && first->has_value());
    auto same = acquire_instance_lock(id_a);
    ASSERT_TRUE(same);
    // Even within the same process, a second acquire of a held name is refused rather than shared.
    EXPECT_FALSE(same->has_value());
    auto other = acquire_instance_lock(instance_identifier(b));
    ASSERT_TRUE(other);
    EXPECT_TRUE(other->has_value());
}

TEST(InstanceLock, IdentifierLengthLimit) {
    auto too_long = acquire_instance_lock(std::string(108, 'a'));
    ASSERT_FALSE(too_long);
    // 108 bytes is one more than fits, and the error text names the abstract-address failure.
    EXPECT_EQ(too_long.error().display_text(), "单实例互斥量创建失败：new abstract addr error");

    // 107 bytes still fit (made unique so parallel runs do not meet).
    std::string longest = unique_identifier("max");
    // Padding with 'x' to exactly the limit keeps the unique prefix.
    longest.resize(kMaxInstanceIdentifier, 'x');
    auto lock = acquire_instance_lock(longest);
    ASSERT_TRUE(lock);
    EXPECT_TRUE(lock->has_value());
}

TEST(InstanceLock, SecondProcessFindsItTakenUntilTheFirstEnds) {
    TempDir home;
    const std::string id = unique_identifier("two");
    Child first = start_process({helper_path(), "lock", id}, home_env(home));
    // The helper prints "first" only once it holds the name, so reading that line orders the rest
    // of the test after it.
    ASSERT_EQ(first.read_line(), "first");

    // In this process too the name is taken; the socket closes on exec.
    auto here = acquire_instance_lock(id);
    ASSERT_TRUE(here);
    EXPECT_FALSE(here->has_value());

    // run_process waits for the helper to end. A launch that finds the name taken reports that,
    // writes its paths to the hand-over file and reports the forward.
    auto second = run_process({helper_path(), "lock", id, "/tmp/a.json", "/tmp/b.json"}, home_env(home));
    EXPECT_EQ(second.output, "taken\nforwarded\n");
    // The paths come out of the hand-over file in the shared HOME, in argument order.
    EXPECT_EQ(take_open_requests(dirs_in(home)), (std::vector<std::string>{"/tmp/a.json", "/tmp/b.json"}));

    // Killing the first instance frees the name at once: the next launch is first.
    ::kill(first.pid, SIGKILL);
    // finish reaps the killed child before the name is tried again.
    first.finish();
    auto next = acquire_instance_lock(id);
    ASSERT_TRUE(next);
    EXPECT_TRUE(next->has_value());
    // Dropping the lock frees it as well.
    next->reset();
    auto again = acquire_instance_lock(id);
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->has_value());
}

TEST(InstanceLock, ChildProcessesDoNotInheritIt) {
    const std::string id = unique_identifier("exec");
    auto lock = acquire_instance_lock(id);
    ASSERT_TRUE(lock);
    ASSERT_TRUE(lock->has_value());
    // A program started while the lock is held (the application opening a
    // dialog, say) must not keep the name alive after we let go.
    Child other = start_process({helper_path(), "lock", unique_identifier("other")});
    // Waiting for "first" makes sure the child is running while the lock is held here.
    ASSERT_EQ(other.read_line(), "first");
    lock->reset();
    // The child is still alive at this point. Getting the name back proves the child did not keep
    // the lock's socket across its exec.
    auto again = acquire_instance_lock(id);
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->has_value());
    other.finish();
}

TEST(HandOver, ForwardAndTake) {
    TempDir home;
    const UserDirs dirs = dirs_in(home);
    const fs::path file = handover_file(dirs);
    // The file sits in the state folder under the data directory resolved from HOME.
    EXPECT_EQ(file, home.path() / ".local/share/travlo/state/pending-open.json");

    // No arguments: nothing is written, nothing is taken.
    ASSERT_TRUE(forward_open_requests(dirs, {}));
    // Not even the state folder is created for an empty list.
    EXPECT_FALSE(fs::exists(fs::path(file).parent_path()));
    EXPECT_TRUE(take_open_requests(dirs).empty());

    // A quote, a backslash and the invalid byte 0xFF test the escaping and the replacement of bad
    // UTF-8.
    const std::vector<fs::path> paths{"/data/one.json", "/data/two \"quoted\"\\.json", std::string("/bad/\xff.json")};
    ASSERT_TRUE(forward_open_requests(dirs, paths));
    // The array is written on one line: the quote becomes \", the backslash \\, and 0xFF becomes
    // U+FFFD, bytes EF BF BD.
    EXPECT_EQ(read_file(file), "[\"/data/one.json\",\"/data/two \\\"quoted\\\"\\\\.json\",\"/bad/\xef\xbf\xbd.json\"]");
    const std::vector<std::string> expected{"/data/one.json", "/data/two \"quoted\"\\.json", "/bad/\xef\xbf\xbd.json"};
    EXPECT_EQ(take_open_requests(dirs), expected);
    // Taking removes the file, so a second take finds nothing.
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(take_open_requests(dirs).empty());
    // No temporary file stays in the state folder.
    EXPECT_TRUE(fs::is_empty(file.parent_path()));
}

TEST(HandOver, LaunchesBeforeTheNextTakeAreKept) {
    TempDir home;
    const UserDirs dirs = dirs_in(home);
    const std::vector<fs::path> first{"/a.json"};
    const std::vector<fs::path> second{"/b.json", "/c.json"};
    ASSERT_TRUE(forward_open_requests(dirs, first));
    ASSERT_TRUE(forward_open_requests(dirs, second));
    // Two forwards before one take are merged, in the order they were made.
    EXPECT_EQ(take_open_requests(dirs), (std::vector<std::string>{"/a.json", "/b.json", "/c.json"}));

    // Many launches at once: every path arrives exactly once.
    const std::string id = unique_identifier("many");
    Child holder = start_process({helper_path(), "lock", id}, home_env(home));
    ASSERT_EQ(holder.read_line(), "first");
    std::vector<Child> launches;
    for (int i = 0; i < 6; ++i)
        launches.push_back(start_process({helper_path(), "lock", id, "/p" + std::to_string(i)}, home_env(home)));
    std::vector<std::string> received;
    for (auto& launch : launches) {
        EXPECT_EQ(launch.finish().output, "taken\nforwarded\n");
        // The launches run at the same time, so one take may get several paths or none. Only the
        // sorted total is compared, which proves each path came once.
        for (auto& p : take_open_requests(dirs)) received.push_back(p);
    }
    holder.finish();
    std::sort(received.begin(), received.end());
    EXPECT_EQ(received, (std::vector<std::string>{"/p0", "/p1", "/p2", "/p3", "/p4", "/p5"}));
}

TEST(HandOver, BadFilesAreRemovedAndLogged) {
    TempDir home;
    const UserDirs dirs = dirs_in(home);
    const fs::path file = handover_file(dirs);
    log_everything();
    const struct {
        std::string content;
        std::string error;
    } cases[] = {
        {"[1]", "invalid type: integer `1`, expected a string"},
        {"{\"a\": \"b\"}", "invalid type: map, expected a sequence"},
        {"[\"a\"] x", ""},
        {"[\"a\"", ""},
    };
    // A file that parses badly is deleted after it is logged. An empty error column checks only
    // the message and the log target.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        write_file(file, c.content);
        testing::internal::CaptureStdout();
        EXPECT_TRUE(take_open_requests(dirs).empty());
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_FALSE(fs::exists(file));
        EXPECT_NE(log.find("二次启动参数解析失败"), std::string::npos) << log;
        EXPECT_NE(log.find("tl_platform::single_instance"), std::string::npos) << log;
        EXPECT_NE(log.find(c.error), std::string::npos) << log;
    }
}

// A file that cannot be read is logged but left in place, unlike one that fails to parse.
TEST(HandOver, UnreadableFilesStayAndAreLogged) {
    TempDir home;
    const UserDirs dirs = dirs_in(home);
    const fs::path file = handover_file(dirs);
    log_everything();
    const struct {
        bool folder;
        std::string content;
        std::string error;
    } cases[] = {
        {false, "[\"/caf\xe9.json\"]", "invalid utf-8 sequence of 1 bytes from index 6"},
        {true, "", "Is a directory (os error 21)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        // remove_all clears the previous case's file or folder first.
        fs::remove_all(file);
        if (c.folder) fs::create_directories(file);
        else write_file(file, c.content);
        testing::internal::CaptureStdout();
        EXPECT_TRUE(take_open_requests(dirs).empty());
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_TRUE(fs::exists(file));
        EXPECT_NE(log.find("二次启动参数读取失败"), std::string::npos) << log;
        EXPECT_NE(log.find(c.error), std::string::npos) << log;
    }
}

TEST(HandOver, FileThatCannotBeRemovedOpensNothing) {
    TempDir home;
    const UserDirs dirs = dirs_in(home);
    const fs::path file = handover_file(dirs);
    write_file(file, "[\"/x.json\"]");
    ::chmod(file.c_str(), 0644);
    // The helper's take runs through run_unprivileged. When it cannot remove the file it must open
    // nothing, so its output has no "path " line, and it logs the cleanup failure.
    auto taken = run_unprivileged({helper_path(), "take", "-"}, home_env(home), home.path(), file.parent_path());
    EXPECT_EQ(taken.output.find("path "), std::string::npos) << taken.output;
    EXPECT_NE(taken.output.find("二次启动参数清理失败"), std::string::npos) << taken.output;
    EXPECT_TRUE(fs::exists(file));
}

// A running instance looks at every frame: a failure that lasts is logged
// when it appears, another failure when that one appears, and the first again
// once it has gone away and come back.
TEST(HandOver, LastingFailuresAreLoggedOnce) {
    TempDir home;
    const UserDirs dirs = dirs_in(home);
    const fs::path state = state_dir(dirs);
    log_everything();
    // Carried across every take, this remembers the failure logged last. Each call below that
    // passes it shares that memory.
    HandoverWarnings warned;
    // Runs the given number of takes and counts the WARN occurrences in their output. The search
    // resumes one character past each match.
    const auto warnings = [&](int looks) {
        testing::internal::CaptureStdout();
        for (int i = 0; i < looks; ++i) EXPECT_TRUE(take_open_requests(dirs, warned).empty());
        const std::string log = testing::internal::GetCapturedStdout();
        std::size_t count = 0;
        for (std::size_t at = 0; (at = log.find("WARN", at)) != std::string::npos; ++at) ++count;
        return count;
    };

    // A plain file where the state folder belongs makes all 50 looks fail, yet only one warning is
    // logged.
    write_file(state, "a file where the state folder belongs");
    EXPECT_EQ(warnings(50), 1u);
    fs::remove(state);
    // A different failure while the first is gone is news, so it is logged once.
    fs::create_directories(handover_file(dirs));  // a folder in the hand-over file's place
    EXPECT_EQ(warnings(50), 1u);
    fs::remove(handover_file(dirs));
    // With the folder in place and no file, nothing is wrong, and no warning is logged.
    EXPECT_EQ(warnings(5), 0u);
    fs::remove_all(state);
    write_file(state, "again");
    // The first kind of failure is back after a clean phase, so it is logged again.
    EXPECT_EQ(warnings(5), 1u);
    fs::remove(state);

    // A look with nothing wrong in between: the same failure is news again.
    const std::vector<fs::path> paths{"/a.json"};
    ASSERT_TRUE(forward_open_requests(dirs, paths));
    // This successful take with a path counts as a look with nothing wrong.
    EXPECT_EQ(take_open_requests(dirs, warned), std::vector<std::string>{"/a.json"});
    fs::remove_all(state);
    write_file(state, "and again");
    // The failure is the same as the last one logged, yet the clean look in between makes it news
    // again.
    EXPECT_EQ(warnings(5), 1u);
}
