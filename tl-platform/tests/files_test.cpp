// Text files (reading within the size limit, UTF-8 checks, atomic writing)
// and the display texts of PlatformError.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "lib/fs.hpp"
#include "test_support.hpp"
#include "tl/platform/error.hpp"
#include "tl/platform/text_file.hpp"

namespace fs = std::filesystem;
using namespace tl::platform;
using tl::platform::detail::TemporaryKind;
using tl::platform::test::Child;
using tl::platform::test::helper_path;
using tl::platform::test::read_file;
using tl::platform::test::run_unprivileged;
using tl::platform::test::start_process;
using tl::platform::test::TempDir;
using tl::platform::test::write_file;

namespace {

std::vector<std::string> entries(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Saves in a child process that a file size limit (standing in for a full
// disk) stops; true when the save reported EFBIG.
bool save_fails_for_room(const fs::path& target, TemporaryKind kind) {
    const pid_t pid = ::fork();
    if (pid < 0) return false;
    if (pid == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{100, 100};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        auto written = detail::atomic_write(target, std::string(10000, 'x'), kind);
        ::_exit(written ? 1 : (written.error().code == EFBIG ? 0 : 2));
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Waits until the process holds open a file of `dir` other than `target`:
// the content of a save on its way.
bool wait_for_save_in_progress(pid_t pid, const fs::path& dir, const fs::path& target) {
    const std::string prefix = dir.string() + "/";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        std::error_code ec;
        for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
            const fs::path open = fs::read_symlink(fd.path(), ec);
            if (!ec && open.string().starts_with(prefix) && open != target) return true;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return false;
}

}  // namespace

TEST(PlatformError, DisplayTexts) {
    const struct {
        PlatformError error;
        std::string text;
    } cases[] = {
        {PlatformError::io(IoError::from_errno(ENOENT)), "文件读写失败：No such file or directory (os error 2)"},
        {PlatformError::io(IoError::custom("bad data")), "文件读写失败：bad data"},
        {PlatformError::json("expected value at line 1 column 1"), "JSON 处理失败：expected value at line 1 column 1"},
        {PlatformError::clipboard("gone"), "剪贴板不可用：gone"},
        {PlatformError::file_too_large(67108865), "文件体积 67108865 字节超过上限"},
        {PlatformError::history("database is locked"), "历史记录操作失败：database is locked"},
        {PlatformError::single_instance("new abstract addr error"), "单实例互斥量创建失败：new abstract addr error"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.error.display_text(), c.text);
    EXPECT_EQ(PlatformError::io(IoError::from_errno(EACCES)).os_error, EACCES);
}

TEST(ReadTextFile, SizeLimitIsInclusive) {
    TempDir dir;
    const fs::path at_limit = dir / "limit.json";
    const fs::path above = dir / "above.json";
    for (const auto& [path, size] : {std::pair{at_limit, kMaxTextFileBytes}, std::pair{above, kMaxTextFileBytes + 1}}) {
        const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(size)), 0);
        ::close(fd);
    }
    auto read = read_text_file(at_limit);
    ASSERT_TRUE(read) << read.error().display_text();
    EXPECT_EQ(read->size(), kMaxTextFileBytes);

    auto too_large = read_text_file(above);
    ASSERT_FALSE(too_large);
    EXPECT_EQ(too_large.error().kind, PlatformErrorKind::FileTooLarge);
    EXPECT_EQ(too_large.error().display_text(), "文件体积 67108865 字节超过上限");

    // The size is judged before the file is opened.
    fs::create_directories(dir / "unused");
    for (const auto& [path, shown] : {std::pair{above, "文件体积 67108865 字节超过上限\n"},
                                      std::pair{at_limit, "文件读写失败：Permission denied (os error 13)\n"}}) {
        ASSERT_EQ(::chmod(path.c_str(), 0), 0);
        auto result = run_unprivileged({helper_path(), "read", path.string()}, {}, dir.path(), dir / "unused");
        EXPECT_EQ(result.output, shown) << path;
    }
}

TEST(ReadTextFile, ContentAndErrors) {
    TempDir dir;
    write_file(dir / "latin1.json", "{\"caf\xe9\": 1}");
    write_file(dir / "cut.json", "\"ab\xe4\xb8");
    write_file(dir / "surrogate.json", "a\xed\xa0\x80");
    write_file(dir / "bom.json", "\xef\xbb\xbf{}");
    write_file(dir / "utf8.json", "{\"名\": \"é\"}");
    fs::create_directories(dir / "folder.json");
    ASSERT_EQ(::mkfifo((dir / "pipe.json").c_str(), 0600), 0);

    const struct {
        std::string name;
        std::string expected;  // content, or the display text of the error
        bool ok;
    } cases[] = {
        {"utf8.json", "{\"名\": \"é\"}", true},
        {"bom.json", "\xef\xbb\xbf{}", true},
        {"latin1.json", "文件读写失败：invalid utf-8 sequence of 1 bytes from index 5", false},
        {"cut.json", "文件读写失败：incomplete utf-8 byte sequence from index 3", false},
        {"surrogate.json", "文件读写失败：invalid utf-8 sequence of 1 bytes from index 1", false},
        {"missing.json", "文件读写失败：No such file or directory (os error 2)", false},
        {"folder.json", "文件读写失败：Is a directory (os error 21)", false},
        // A FIFO without a writer must neither hang nor be read.
        {"pipe.json", "文件读写失败：not a regular file", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto read = read_text_file(dir / c.name);
        ASSERT_EQ(read.has_value(), c.ok);
        if (c.ok) EXPECT_EQ(*read, c.expected);
        else EXPECT_EQ(read.error().display_text(), c.expected);
    }
    // A device that never ends is refused, not read into memory.
    auto zero = read_text_file("/dev/zero");
    ASSERT_FALSE(zero);
    EXPECT_EQ(zero.error().kind, PlatformErrorKind::Io);
}

TEST(WriteTextFile, CreatesFoldersAndReplacesWhole) {
    TempDir dir;
    const fs::path target = dir / "a" / "b" / "out.json";
    ASSERT_TRUE(write_text_file(target, "{\"x\": 1}"));
    EXPECT_EQ(read_file(target), "{\"x\": 1}");

    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    ASSERT_TRUE(write_text_file(target, "[]"));
    EXPECT_EQ(read_file(target), "[]");
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    // No temporary file stays behind.
    EXPECT_EQ(entries(target.parent_path()), std::vector<std::string>{"out.json"});
}

TEST(WriteTextFile, NewFileFollowsUmask) {
    TempDir dir;
    const mode_t old = ::umask(027);
    auto written = write_text_file(dir / "new.json", "1");
    ::umask(old);
    ASSERT_TRUE(written);
    struct stat st {};
    ASSERT_EQ(::stat((dir / "new.json").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(WriteTextFile, FollowsSymlinkToItsTarget) {
    TempDir dir;
    write_file(dir / "real" / "doc.json", "old");
    fs::create_directories(dir / "links");
    fs::create_symlink("../real/doc.json", dir / "links" / "doc.json");
    ASSERT_TRUE(write_text_file(dir / "links" / "doc.json", "new"));
    EXPECT_TRUE(fs::is_symlink(dir / "links" / "doc.json"));
    EXPECT_EQ(read_file(dir / "real" / "doc.json"), "new");
    EXPECT_EQ(entries(dir / "real"), std::vector<std::string>{"doc.json"});
}

// A link is followed as the kernel's protected-symlinks rule would follow
// it: in a sticky, world-writable folder only when it belongs to the user
// saving or to the folder's owner. Links elsewhere, dangling links and
// chains are followed; a loop ends.
TEST(WriteTextFile, SymlinksAreFollowedWhereTheKernelWould) {
    TempDir dir;
    const fs::path shared = dir / "shared";
    fs::create_directories(shared);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    write_file(dir / "victim.json", "precious");
    fs::create_symlink(dir / "victim.json", shared / "mine.json");
    fs::create_symlink("missing.json", dir / "dangling.json");
    fs::create_symlink("hop.json", dir / "chain.json");
    fs::create_symlink("victim.json", dir / "hop.json");
    fs::create_symlink("loop.json", dir / "loop.json");

    // The user's own link, in the shared folder too.
    ASSERT_TRUE(write_text_file(shared / "mine.json", "1"));
    EXPECT_EQ(read_file(dir / "victim.json"), "1");
    ASSERT_TRUE(write_text_file(dir / "chain.json", "2"));
    EXPECT_EQ(read_file(dir / "victim.json"), "2");
    EXPECT_TRUE(fs::is_symlink(dir / "chain.json"));
    ASSERT_TRUE(write_text_file(dir / "dangling.json", "3"));
    EXPECT_EQ(read_file(dir / "missing.json"), "3");
    auto loop = write_text_file(dir / "loop.json", "x");
    ASSERT_FALSE(loop);
    EXPECT_EQ(loop.error().display_text(), "文件读写失败：Too many levels of symbolic links (os error 40)");

    if (::geteuid() != 0) GTEST_SKIP() << "a link of another user needs root to make";
    // Planted by another user in the shared folder: refused, nothing written.
    fs::create_symlink(dir / "victim.json", shared / "planted.json");
    ASSERT_EQ(::lchown((shared / "planted.json").c_str(), 65534, 65534), 0);
    auto planted = write_text_file(shared / "planted.json", "evil");
    ASSERT_FALSE(planted);
    EXPECT_EQ(planted.error().display_text(), "文件读写失败：Permission denied (os error 13)");
    EXPECT_EQ(read_file(dir / "victim.json"), "2");
    EXPECT_EQ(entries(shared), (std::vector<std::string>{"mine.json", "planted.json"}));
    // The same link in a folder that other users cannot write is followed,
    // and so is one in the shared folder when that user owns the folder.
    ASSERT_EQ(::chmod(shared.c_str(), 01755), 0);
    ASSERT_TRUE(write_text_file(shared / "planted.json", "4"));
    EXPECT_EQ(read_file(dir / "victim.json"), "4");
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    ASSERT_EQ(::chown(shared.c_str(), 65534, 65534), 0);
    ASSERT_TRUE(write_text_file(shared / "planted.json", "5"));
    EXPECT_EQ(read_file(dir / "victim.json"), "5");
}

// New content never runs with the rights of the file it replaces.
TEST(WriteTextFile, SetIdBitsAreNotCarriedOver) {
    TempDir dir;
    const fs::path target = dir / "tool.json";
    write_file(target, "old");
    ASSERT_EQ(::chmod(target.c_str(), 06751), 0);
    ASSERT_TRUE(write_text_file(target, "new"));
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0751u);
    EXPECT_EQ(read_file(target), "new");
}

TEST(WriteTextFile, ReadOnlyFileIsNotReplaced) {
    // The folder is writable, so only the file's own permissions stand in the
    // way; replacing it by a rename must not get round them.
    TempDir dir;
    const fs::path target = dir / "docs" / "locked.json";
    write_file(target, "original");
    ASSERT_EQ(::chmod(target.c_str(), 0444), 0);
    fs::create_directories(dir / "unused");
    auto result = run_unprivileged({helper_path(), "write", target.string(), "new"}, {}, dir.path(), dir / "unused");
    EXPECT_EQ(result.output, "文件读写失败：Permission denied (os error 13)\n");
    EXPECT_EQ(read_file(target), "original");
    EXPECT_EQ(entries(target.parent_path()), std::vector<std::string>{"locked.json"});
}

TEST(WriteTextFile, FailedWriteLeavesTheOldDocument) {
    TempDir dir;
    const fs::path target = dir / "doc.json";
    write_file(target, "original content");

    // A parent that is a file cannot hold the document.
    auto bad_parent = write_text_file(target / "inner.json", "x");
    ASSERT_FALSE(bad_parent);
    EXPECT_EQ(bad_parent.error().kind, PlatformErrorKind::Io);

    // A FIFO chosen as the target is neither replaced by a plain file nor
    // waited on.
    const fs::path pipe = dir / "pipe.json";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    auto to_pipe = write_text_file(pipe, "x");
    ASSERT_FALSE(to_pipe);
    EXPECT_EQ(to_pipe.error().display_text(), "文件读写失败：not a regular file");
    EXPECT_TRUE(fs::is_fifo(pipe));
    fs::remove(pipe);

    // A write that runs out of room must not truncate the document.
    EXPECT_TRUE(save_fails_for_room(target, TemporaryKind::Unnamed));
    EXPECT_EQ(read_file(target), "original content");
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"doc.json"});
}

// The named temporary file, used where the file system refuses unnamed
// ones, gives the same file as the unnamed one, and goes again when the save
// fails.
TEST(WriteTextFile, BothKindsOfTemporaryFile) {
    for (TemporaryKind kind : {TemporaryKind::Unnamed, TemporaryKind::Named}) {
        SCOPED_TRACE(kind == TemporaryKind::Unnamed ? "unnamed" : "named");
        TempDir dir;
        const fs::path target = dir / "doc.json";
        const mode_t old = ::umask(027);
        auto created = detail::atomic_write(target, "first", kind);
        ::umask(old);
        ASSERT_TRUE(created);
        struct stat st {};
        ASSERT_EQ(::stat(target.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0640u);

        ASSERT_EQ(::chmod(target.c_str(), 06751), 0);
        ASSERT_TRUE(detail::atomic_write(target, "second", kind));
        ASSERT_EQ(::stat(target.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0751u);
        EXPECT_EQ(read_file(target), "second");

        EXPECT_TRUE(save_fails_for_room(target, kind));
        EXPECT_EQ(read_file(target), "second");
        EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"doc.json"});
    }
}

// A save killed while it writes leaves the document as it was and nothing
// beside it: the new content has no name until it is whole.
TEST(WriteTextFile, KilledSaveLeavesNothingBehind) {
    TempDir dir;
    const fs::path target = dir / "doc.json";
    write_file(target, "original");
    constexpr std::uintmax_t kMiB = 1 << 20;
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        Child saver = start_process({helper_path(), "save", target.string(), "64"});
        const bool saving = wait_for_save_in_progress(saver.pid, dir.path(), target);
        ::kill(saver.pid, SIGKILL);
        saver.finish();
        ASSERT_TRUE(saving) << "the save never started";
        EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"doc.json"});
        const std::uintmax_t size = fs::file_size(target);
        EXPECT_TRUE(size == 8 || size == 64 * kMiB) << size;
    }
}
