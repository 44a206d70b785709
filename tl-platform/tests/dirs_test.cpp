// Per-user directories and the purge of user data.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "test_support.hpp"
#include "tl/platform/dirs.hpp"

namespace fs = std::filesystem;
using namespace tl::platform;
using namespace tl::platform::test;

// EnvVars is filled in order home, config, data and cache XDG homes, then the temporary folder.
TEST(UserDirs, FromTheEnvironment) {
    TempDir tmp;
    const std::string t = tmp.path().string();
    const struct {
        std::string name;
        EnvVars env;
        std::string config, data, cache, runner;
    } cases[] = {
        {"defaults",
         {"/home/u", {}, {}, {}, {}},
         "/home/u/.config/travlo",
         "/home/u/.local/share/travlo",
         "/home/u/.cache/travlo",
         "/home/u/.local/share/ordelle"},
        {"xdg homes", {"/home/u", "/xc", "/xd", "/xk", {}}, "/xc/travlo", "/xd/travlo", "/xk/travlo", "/xd/ordelle"},
        {"relative xdg values are ignored",
         {"/home/u", "rel/c", "", "./k", {}},
         "/home/u/.config/travlo",
         "/home/u/.local/share/travlo",
         "/home/u/.cache/travlo",
         "/home/u/.local/share/ordelle"},
        {"no home", {{}, "/xc", "/xd", "/xk", t}, t + "/travlo/config", t + "/travlo/data", t + "/travlo/cache", ""},
    };
    // Relative or empty XDG values fall back to the home defaults; without a home all three
    // folders lie under tmpdir/travlo and no runner folder exists.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const UserDirs dirs = resolve_user_dirs(c.env);
        EXPECT_TRUE(dirs.persistent);
        EXPECT_EQ(user_config_dir(dirs), c.config);
        EXPECT_EQ(user_data_dir(dirs), c.data);
        EXPECT_EQ(user_cache_dir(dirs), c.cache);
        // The expected paths show the runner name lowercased with its spaces and tab gone.
        const auto runner = runner_storage_dir(dirs, " Ord elle\t");
        // An empty optional is compared as an empty string.
        EXPECT_EQ(runner ? runner->string() : "", c.runner);
    }
    // File names beneath the folders of the defaults case.
    const UserDirs dirs = resolve_user_dirs(cases[0].env);
    EXPECT_EQ(settings_file(dirs), "/home/u/.config/travlo/settings.json");
    EXPECT_EQ(window_state_file(dirs), "/home/u/.local/share/travlo/state/window.json");
    EXPECT_EQ(handover_file(dirs), "/home/u/.local/share/travlo/state/pending-open.json");
    EXPECT_EQ(history_db_file(dirs), "/home/u/.local/share/travlo/history.db");
    EXPECT_EQ(history_blob_dir(dirs), "/home/u/.cache/travlo/history");
}

// The fallback under the temporary folder is made with mode 0700; lstat sees a link as the link
// itself.
TEST(UserDirs, TemporaryFallbackMustBeOurs) {
    TempDir tmp;
    EnvVars env;
    env.tmpdir = tmp.path().string();

    // Created private.
    UserDirs dirs = resolve_user_dirs(env);
    ASSERT_TRUE(dirs.persistent);
    struct stat st {};
    ASSERT_EQ(::lstat((tmp / "travlo").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // A symbolic link planted in its place is not used.
    TempDir other;
    fs::remove(tmp / "travlo");
    fs::create_directory_symlink(other.path(), tmp / "travlo");
    // The captured stdout holds the log, which must carry a warning about the planted link.
    log_everything();
    testing::internal::CaptureStdout();
    dirs = resolve_user_dirs(env);
    const std::string log = testing::internal::GetCapturedStdout();
    // A rejected folder leaves no persistent storage: every folder and file path is empty.
    EXPECT_FALSE(dirs.persistent);
    EXPECT_TRUE(dirs.config_dir.empty() && dirs.data_dir.empty() && dirs.cache_dir.empty());
    EXPECT_NE(log.find("WARN"), std::string::npos) << log;
    EXPECT_TRUE(settings_file(dirs).empty());

    // Nor a folder of another user.
    if (::geteuid() == 0) {
        fs::remove(tmp / "travlo");
        fs::create_directory(tmp / "travlo");
        ASSERT_EQ(::chown((tmp / "travlo").c_str(), 65534, 65534), 0);
        testing::internal::CaptureStdout();
        EXPECT_FALSE(resolve_user_dirs(env).persistent);
        testing::internal::GetCapturedStdout();
    }
}

namespace {

// A temporary root with home/ and tmp/; without a home, HOME stays unset and the folders fall back
// to tmp/travlo.
struct Home {
    TempDir root;
    UserDirs dirs;
    explicit Home(bool with_home = true) {
        EnvVars env;
        if (with_home) env.home = (root / "home").string();
        env.tmpdir = (root / "tmp").string();
        fs::create_directories(root / "tmp");
        dirs = resolve_user_dirs(env);
    }
    // HOME set and the XDG names given without a value, so the helper resolves the same folders as
    // dirs.
    std::vector<std::string> env() const {
        return {"HOME=" + (root / "home").string(), "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"};
    }
    // One file in config, two in data, one in cache, and one in the runner folder when there is
    // one.
    void fill() {
        write_file(settings_file(dirs), "{}");
        write_file(history_db_file(dirs), "db");
        write_file(window_state_file(dirs), "{}");
        write_file(history_blob_dir(dirs) / "parse-1-2.txt", "big");
        if (auto runner = runner_storage_dir(dirs, "Ordelle")) write_file(*runner / "app.ini", "x");
    }
};

// Runs the purge with all logging captured on stdout; ok reports success and the log text is
// returned.
std::string purge_log(const UserDirs& dirs, bool& ok) {
    log_everything();
    testing::internal::CaptureStdout();
    auto purged = purge_user_data(dirs, "Ordelle");
    ok = purged.has_value();
    return testing::internal::GetCapturedStdout();
}

int count(const std::string& text, const std::string& part) {
    int n = 0;
    // The search resumes one past each match, so overlapping matches are counted too.
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

}  // namespace

// Nothing stored: success with no log line at all.
TEST(Purge, NothingStoredYet) {
    Home home;
    bool ok = false;
    EXPECT_EQ(purge_log(home.dirs, ok), "");
    EXPECT_TRUE(ok);
}

// Config, data, cache and runner folders go, each named in its own log line, while their parent
// .local/share stays.
TEST(Purge, RemovesEveryDirectory) {
    Home home;
    home.fill();
    bool ok = false;
    const std::string log = purge_log(home.dirs, ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(count(log, "已删除用户数据目录"), 4) << log;
    // The string tl_platform appears once for each deletion.
    EXPECT_EQ(count(log, "tl_platform"), 4) << log;
    const fs::path runner = *runner_storage_dir(home.dirs, "Ordelle");
    for (const auto& dir : {home.dirs.config_dir, home.dirs.data_dir, home.dirs.cache_dir, runner}) {
        EXPECT_FALSE(fs::exists(dir)) << dir;
        EXPECT_NE(log.find(dir.string()), std::string::npos) << log;
    }
    EXPECT_TRUE(fs::exists(home.root / "home" / ".local" / "share"));
}

// Only the data folder exists, so only it is reported.
TEST(Purge, OnlyTheDataDirectory) {
    Home home;
    write_file(history_db_file(home.dirs), "db");
    bool ok = false;
    const std::string log = purge_log(home.dirs, ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(count(log, "已删除用户数据目录"), 1) << log;
    EXPECT_NE(log.find(home.dirs.data_dir.string()), std::string::npos) << log;
    EXPECT_FALSE(fs::exists(home.dirs.data_dir));
}

// Without a home there is no runner folder, so three folders go and their tmp/travlo parent stays,
// empty.
TEST(Purge, WithoutHomeKeepsTheTemporaryParent) {
    Home home(false);
    ASSERT_TRUE(home.dirs.persistent);
    EXPECT_FALSE(runner_storage_dir(home.dirs, "Ordelle"));
    home.fill();
    bool ok = false;
    const std::string log = purge_log(home.dirs, ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(count(log, "已删除用户数据目录"), 3) << log;
    EXPECT_TRUE(fs::is_directory(home.root / "tmp" / "travlo"));
    EXPECT_TRUE(fs::is_empty(home.root / "tmp" / "travlo"));
}

// The helper runs as an unprivileged user; it must report the permission error and delete no
// folder at all, so data and cache survive the failure in config.
TEST(Purge, StopsAtTheFirstFailure) {
    Home home;
    home.fill();
    // A configuration folder whose entries the purging user may not delete.
    const fs::path locked = home.dirs.config_dir / "locked";
    write_file(locked / "keep.json", "{}");
    auto result = run_unprivileged({helper_path(), "purge", "Ordelle"}, home.env(), home.root.path(), locked);
    EXPECT_NE(result.output.find("文件读写失败：Permission denied (os error 13)"), std::string::npos) << result.output;
    EXPECT_EQ(result.output.find("已删除用户数据目录"), std::string::npos) << result.output;
    EXPECT_TRUE(fs::exists(locked / "keep.json"));
    EXPECT_TRUE(fs::exists(history_db_file(home.dirs)));
    EXPECT_TRUE(fs::exists(history_blob_dir(home.dirs)));
}

// XDG_DATA_HOME moves both the data folder and the runner folder; the runner folder under the home
// default must stay untouched.
TEST(Purge, XdgDataHomeMovesDataAndRunnerFolder) {
    TempDir root;
    EnvVars env;
    env.home = (root / "home").string();
    env.xdg_data_home = (root / "xdg-data").string();
    const UserDirs dirs = resolve_user_dirs(env);
    write_file(root / "xdg-data" / "travlo" / "history.db", "db");
    write_file(root / "xdg-data" / "ordelle" / "state.ini", "x");
    write_file(root / "home" / ".local" / "share" / "ordelle" / "state.ini", "untouched");
    bool ok = false;
    const std::string log = purge_log(dirs, ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(count(log, "已删除用户数据目录"), 2) << log;
    EXPECT_FALSE(fs::exists(root / "xdg-data" / "travlo"));
    EXPECT_FALSE(fs::exists(root / "xdg-data" / "ordelle"));
    EXPECT_TRUE(fs::exists(root / "home" / ".local" / "share" / "ordelle" / "state.ini"));
}
