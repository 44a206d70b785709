// The history store on a real SQLite database with real blob files.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "history/blob_files.hpp"
#include "test_support.hpp"
#include "tl/platform/history.hpp"

namespace fs = std::filesystem;
using namespace tl::platform;
using namespace tl::platform::test;

namespace {

struct Store {
    TempDir dir;
    HistoryStore store = open();

    HistoryStore open() {
        auto opened = HistoryStore::open(dir / "data" / "history.db", dir / "cache" / "history");
        if (!opened) throw std::runtime_error(opened.error().display_text());
        return std::move(*opened);
    }
    std::vector<HistoryRecord> list(std::optional<std::string_view> query = std::nullopt, std::uint64_t limit = 100) {
        auto listed = store.list(query, limit);
        if (!listed) throw std::runtime_error(listed.error().display_text());
        return std::move(*listed);
    }
    std::int64_t add(std::string_view tool, std::string_view title, std::string_view content, std::uint64_t max = 500) {
        auto id = store.add(tool, title, content, max);
        if (!id) throw std::runtime_error(id.error().display_text());
        return *id;
    }
    // An entry's text, or the error's display text in angle brackets.
    std::string content(std::int64_t id) {
        auto text = store.content(id);
        return text ? std::move(*text) : "<" + text.error().display_text() + ">";
    }
    std::vector<std::string> blobs() {
        std::vector<std::string> names;
        if (!fs::exists(dir / "cache" / "history")) return names;
        for (const auto& e : fs::directory_iterator(dir / "cache" / "history")) names.push_back(e.path().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

// A row written by another hand: the database is only a file on disk.
std::int64_t insert_row(const fs::path& database, const std::string& tool, const std::string& blob_path) {
    sqlite3* db = nullptr;
    if (sqlite3_open(database.c_str(), &db) != SQLITE_OK) throw std::runtime_error("open");
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO history (tool, title, content, blob_path, byte_len, created_at) "
                       "VALUES (?1, 'planted', '', ?2, 5, 0)",
                       -1, &stmt, nullptr);
    sqlite3_bind_text(stmt, 1, tool.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(stmt, 2, blob_path.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(stmt) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db));
    sqlite3_finalize(stmt);
    const std::int64_t id = sqlite3_last_insert_rowid(db);
    sqlite3_close(db);
    return id;
}

std::uintmax_t file_size_or_zero(const fs::path& path) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    return ec ? 0 : size;
}

std::vector<std::int64_t> ids(const std::vector<HistoryRecord>& records) {
    std::vector<std::int64_t> out;
    for (const auto& r : records) out.push_back(r.id);
    return out;
}

}  // namespace

TEST(HistoryStore, OpensInWalModeWithTheSchema) {
    Store s;
    s.add("parse", "t", "{}");
    EXPECT_TRUE(fs::exists(s.dir / "data" / "history.db-wal"));
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((s.dir / "data" / "history.db").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &stmt, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "wal");
    sqlite3_finalize(stmt);
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'index' AND name = 'history_tool_id'",
                                 -1, &stmt, nullptr),
              SQLITE_OK);
    EXPECT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    sqlite3_finalize(stmt);
    // A new database keeps a map of its pages (incremental auto-vacuum): the
    // columns after a large content are read without reading its pages.
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA auto_vacuum", -1, &stmt, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(stmt, 0), 2);
    sqlite3_finalize(stmt);
    sqlite3_close(db);

    // Opening again keeps the rows.
    s.store = s.open();
    EXPECT_EQ(s.list().size(), 1u);
}

TEST(HistoryStore, AddAndListRecords) {
    Store s;
    const auto before = std::time(nullptr);
    const auto first = s.add("parse", "第一", "{\"a\":1}");
    const auto second = s.add("minify", "second", "[1, 2]");
    EXPECT_LT(first, second);
    const auto records = s.list();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].id, second);
    EXPECT_EQ(records[0].tool, "minify");
    EXPECT_EQ(records[0].title, "second");
    EXPECT_EQ(records[0].content, "");  // a list leaves the texts out
    EXPECT_EQ(records[0].byte_len, 6);
    EXPECT_FALSE(records[0].blob_path);
    EXPECT_GE(records[1].created_at, before);
    EXPECT_LE(records[1].created_at, std::time(nullptr));
    EXPECT_EQ(records[1].title, "第一");
    EXPECT_EQ(s.content(second), "[1, 2]");
    EXPECT_EQ(s.content(first), "{\"a\":1}");

    // Ids are never reused, even after the newest entry is deleted.
    ASSERT_TRUE(s.store.erase(second));
    EXPECT_GT(s.add("parse", "third", "3"), second);
}

TEST(HistoryStore, InlineLimitAndBlobFiles) {
    Store s;
    const std::string at_limit(kHistoryInlineLimit, 'a');
    const std::string above(kHistoryInlineLimit + 1, 'b');
    s.add("parse", "inline", at_limit);
    const auto blob_id = s.add("json5", "blob", above);
    EXPECT_TRUE(s.blobs().size() == 1);
    s.add("a b/c", "odd tool", above);

    const auto records = s.list();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[2].content, "");
    EXPECT_TRUE(s.content(records[2].id) == at_limit);
    EXPECT_FALSE(records[2].blob_path);

    const auto& blob = records[1];
    EXPECT_EQ(blob.id, blob_id);
    ASSERT_TRUE(blob.blob_path);
    EXPECT_EQ(blob.content, "");  // the list leaves the file unread
    EXPECT_TRUE(s.content(blob_id) == above);
    EXPECT_EQ(blob.byte_len, static_cast<std::int64_t>(above.size()));
    const std::string name = fs::path(*blob.blob_path).filename().string();
    EXPECT_EQ(name.rfind("json5-" + std::to_string(::getpid()) + "-", 0), 0u) << name;
    EXPECT_EQ(fs::path(name).extension(), ".txt");
    EXPECT_EQ(fs::path(*blob.blob_path).parent_path(), s.dir / "cache" / "history");
    EXPECT_TRUE(read_file(*blob.blob_path) == above);

    ASSERT_TRUE(records[0].blob_path);
    EXPECT_EQ(fs::path(*records[0].blob_path).filename().string().rfind("a_b_c-", 0), 0u);
    // A character outside ASCII is one "_", whatever its length in bytes.
    s.add("j\u00e9\u5de5-x", "wide tool", above);
    const auto wide = s.list(std::nullopt, 1);
    ASSERT_TRUE(wide[0].blob_path);
    EXPECT_EQ(fs::path(*wide[0].blob_path).filename().string().rfind("j___x-" + std::to_string(::getpid()) + "-", 0),
              0u)
        << *wide[0].blob_path;

    // The database row itself holds no content for blob entries.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((s.dir / "data" / "history.db").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT content FROM history WHERE id = ?1", -1, &stmt, nullptr), SQLITE_OK);
    sqlite3_bind_int64(stmt, 1, blob_id);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_bytes(stmt, 0), 0);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

// A process killed between writing an entry's text and adding its row
// leaves a text file that no row names; the next start removes such files,
// and only those: not one a running process may still be adding, nor
// anything without the store's own kind of name.
TEST(HistoryStore, TextFilesNoEntryNamesAreRemoved) {
    Store s;
    const std::string large(kHistoryInlineLimit + 1, 'x');
    const std::int64_t kept = s.add("parse", "kept", large);
    const pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ASSERT_GT(gone, 0);
    ::waitpid(gone, nullptr, 0);
    const fs::path folder = s.dir / "cache" / "history";
    const std::string mine = std::to_string(::getpid());
    const std::string dead = std::to_string(gone);
    const std::string cut[] = {"parse-" + mine + "-1.txt", "minify-" + dead + "-2.txt"};
    for (const std::string& name : cut) write_file(folder / name, "cut off");
    // Another running process's (pid 1), and names of another kind.
    const std::string others[] = {"parse-1-3.txt", "notes.txt", "parse-" + dead + ".txt"};
    for (const std::string& name : others) write_file(folder / name, "someone else's");
    fs::create_directories(folder / ("parse-" + dead + "-4.txt"));
    fs::create_symlink(folder / "notes.txt", folder / ("parse-" + dead + "-5.txt"));
    std::vector<std::string> expected = {*s.list()[0].blob_path, (folder / ("parse-" + dead + "-4.txt")).string(),
                                         (folder / ("parse-" + dead + "-5.txt")).string()};
    for (const std::string& name : others) expected.push_back((folder / name).string());
    std::sort(expected.begin(), expected.end());

    auto removed = s.store.remove_unnamed_blobs();
    ASSERT_TRUE(removed);
    EXPECT_EQ(*removed, 2u);
    EXPECT_EQ(s.blobs(), expected);
    EXPECT_TRUE(s.content(kept) == large);
}

// Under a file-size limit (with SIGXFSZ ignored, as the program runs) an
// entry whose text file would pass it fails as Io and leaves no part of
// the file behind.
TEST(HistoryStore, ATextFilePastTheFileSizeLimitIsNotLeftBehind) {
    Store s;
    s.add("parse", "small", "[1]");
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{100'000, 100'000};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        auto store = HistoryStore::open(s.dir / "data" / "history.db", s.dir / "cache" / "history");
        if (!store) ::_exit(3);
        auto added = store->add("parse", "large", std::string(kHistoryInlineLimit + 1, 'x'), 10);
        if (added) ::_exit(1);
        const std::string efbig = " (os error " + std::to_string(EFBIG) + ")";
        ::_exit(added.error().kind == PlatformErrorKind::Io && added.error().display_text().ends_with(efbig) ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(s.blobs().empty());
    EXPECT_EQ(s.list().size(), 1u);
}

TEST(HistoryStore, PruningPerTool) {
    Store s;
    const auto other = s.add("minify", "other", "0", 2);
    const auto oldest = s.add("parse", "p1", std::string(kHistoryInlineLimit + 1, 'x'), 2);
    const auto middle = s.add("parse", "p2", "2", 2);
    ASSERT_EQ(s.blobs().size(), 1u);
    const auto newest = s.add("parse", "p3", "3", 2);
    EXPECT_EQ(ids(s.list()), (std::vector<std::int64_t>{newest, middle, other}));
    EXPECT_TRUE(s.blobs().empty());  // the pruned entry's file went with it

    // A limit of 0 keeps one entry per tool.
    const auto last = s.add("parse", "p4", "4", 0);
    EXPECT_EQ(ids(s.list()), (std::vector<std::int64_t>{last, other}));
    (void)oldest;
}

TEST(HistoryStore, ListQueriesAndLimits) {
    Store s;
    s.add("parse", "abc", "{}");
    s.add("parse", "ABX", "[\"needle\"]");
    s.add("parse", "blob title", std::string(kHistoryInlineLimit + 1, 'n'));
    const auto newest = s.add("parse", "zzz", "100%");

    const struct {
        std::optional<std::string> query;
        std::uint64_t limit;
        std::vector<std::string> titles;
    } cases[] = {
        {std::nullopt, 0, {"zzz"}},  // limit 0 counts as 1
        {std::nullopt, 2, {"zzz", "blob title"}},
        {std::string(""), 10, {"zzz", "blob title", "ABX", "abc"}},
        {std::string("a_c"), 10, {"abc"}},        // "_" is a wildcard
        {std::string("ab"), 10, {"ABX", "abc"}},  // ASCII letters ignore case
        {std::string("needle"), 10, {"ABX"}},     // inline content matches
        {std::string("nnn"), 10, {}},             // blob content does not
        {std::string("blob"), 10, {"blob title"}},
        {std::string("0%"), 10, {"zzz"}},
        {std::string("' OR 1=1 --"), 10, {}},
    };
    // The same rows whether a list reads them from the table or from the
    // index a writer builds (twice: the second build does nothing).
    for (int indexed = 0; indexed <= 2; ++indexed) {
        if (indexed > 0) {
            ASSERT_TRUE(s.store.prepare_list_index());
        }
        for (const auto& c : cases) {
            SCOPED_TRACE(c.query.value_or("<none>") + " " + std::to_string(indexed));
            std::vector<std::string> titles;
            for (const auto& r : s.list(c.query, c.limit)) titles.push_back(r.title);
            EXPECT_EQ(titles, c.titles);
        }
    }
    const auto blob = s.list(std::string(), 10)[1];
    EXPECT_EQ(blob.title, "blob title");
    EXPECT_TRUE(blob.blob_path);
    EXPECT_EQ(blob.byte_len, static_cast<std::int64_t>(kHistoryInlineLimit + 1));
    EXPECT_GT(blob.created_at, 0);
    (void)newest;
}

// The list never opens blob files, so one deleted by hand goes unnoticed until
// the entry's text is read (an error and a warning) or the entry deleted.
TEST(HistoryStore, MissingBlobFileIsNoticedOnlyWhenReadOrDeleted) {
    Store s;
    const auto id = s.add("parse", "big", std::string(kHistoryInlineLimit + 1, 'q'));
    ASSERT_EQ(s.blobs().size(), 1u);
    fs::remove(s.blobs()[0]);
    log_everything();
    testing::internal::CaptureStdout();
    const auto records = s.list();
    std::string log = testing::internal::GetCapturedStdout();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].content, "");
    EXPECT_EQ(records[0].byte_len, static_cast<std::int64_t>(kHistoryInlineLimit + 1));
    EXPECT_EQ(log, "");

    testing::internal::CaptureStdout();
    auto lost = s.store.content(id);
    log = testing::internal::GetCapturedStdout();
    ASSERT_FALSE(lost);
    EXPECT_EQ(lost.error().display_text(), "文件读写失败：No such file or directory (os error 2)");
    EXPECT_NE(log.find("历史记录大文本读取失败"), std::string::npos) << log;

    testing::internal::CaptureStdout();
    ASSERT_TRUE(s.store.erase(id));
    log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("历史记录大文本删除失败"), std::string::npos) << log;
    EXPECT_NE(log.find("tl_platform::history"), std::string::npos) << log;
    EXPECT_NE(log.find("No such file or directory (os error 2)"), std::string::npos) << log;
    EXPECT_TRUE(s.list().empty());
}

TEST(HistoryStore, EraseAndClear) {
    Store s;
    EXPECT_TRUE(s.store.clear());       // empty store
    EXPECT_TRUE(s.store.erase(12345));  // unknown id
    const auto keep = s.add("parse", "keep", "1");
    const auto gone = s.add("parse", "gone", std::string(kHistoryInlineLimit + 1, 'g'));
    ASSERT_TRUE(s.store.erase(gone));
    EXPECT_TRUE(s.blobs().empty());
    EXPECT_EQ(ids(s.list()), std::vector<std::int64_t>{keep});
    auto gone_text = s.store.content(gone);
    ASSERT_FALSE(gone_text);
    EXPECT_EQ(gone_text.error().kind, PlatformErrorKind::History);

    s.add("diff", "big", std::string(kHistoryInlineLimit + 1, 'a'));
    s.add("jsonpath", "big", std::string(kHistoryInlineLimit + 1, 'b'));
    ASSERT_EQ(s.blobs().size(), 2u);
    ASSERT_TRUE(s.store.clear());
    EXPECT_TRUE(s.list().empty());
    EXPECT_TRUE(s.blobs().empty());
}

TEST(HistoryStore, FailuresAndNoOrphanBlob) {
    Store s;
    s.add("parse", "one", "1");
    // Another connection makes the table unwritable: the insert fails and
    // the blob file written for it must not stay.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((s.dir / "data" / "history.db").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(db, "CREATE TRIGGER refuse BEFORE INSERT ON history BEGIN SELECT RAISE(ABORT, 'refused'); END;",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    auto added = s.store.add("parse", "big", std::string(kHistoryInlineLimit + 1, 'z'), 10);
    ASSERT_FALSE(added);
    EXPECT_EQ(added.error().display_text(), "历史记录操作失败：refused");
    EXPECT_TRUE(s.blobs().empty());
    sqlite3_close(db);

    // A blob folder that cannot be created is an Io failure.
    TempDir dir;
    write_file(dir / "file", "x");
    auto store = HistoryStore::open(dir / "history.db", dir / "file" / "history");
    ASSERT_TRUE(store);
    auto io = store->add("parse", "big", std::string(kHistoryInlineLimit + 1, 'z'), 10);
    ASSERT_FALSE(io);
    EXPECT_EQ(io.error().kind, PlatformErrorKind::Io);

    // A database that cannot be opened is History; a parent that cannot be made is Io.
    fs::create_directories(dir / "folder.db");
    auto folder = HistoryStore::open(dir / "folder.db", dir / "blobs");
    ASSERT_FALSE(folder);
    EXPECT_EQ(folder.error().kind, PlatformErrorKind::History);
    auto parent = HistoryStore::open(dir / "file" / "history.db", dir / "blobs");
    ASSERT_FALSE(parent);
    EXPECT_EQ(parent.error().kind, PlatformErrorKind::Io);
}

// Pruning, Delete and Clear all delete only the store's own text files
// directly inside its folder, whatever path a row names: a file elsewhere
// (with the store's own kind of name or not), a path through "..", a link in
// the folder pointing out of it and a folder in it are left alone, each with
// a warning.
TEST(HistoryStore, OnlyTheStoresOwnTextFilesAreDeleted) {
    enum class Operation { Prune, Erase, Clear };
    for (Operation operation : {Operation::Prune, Operation::Erase, Operation::Clear}) {
        SCOPED_TRACE(static_cast<int>(operation));
        Store s;
        TempDir outside;
        const fs::path blobs = s.dir / "cache" / "history";
        write_file(outside / "c.txt", "precious");
        write_file(outside / "parse-1-2.txt", "precious");
        write_file(s.dir / "cache" / "escape" / "parse-1-3.txt", "precious");
        fs::create_directories(blobs / "parse-1-5.txt");
        fs::create_symlink(outside / "c.txt", blobs / "parse-1-4.txt");
        const std::vector<fs::path> planted = {
            outside / "c.txt",       outside / "parse-1-2.txt", blobs / ".." / "escape" / "parse-1-3.txt",
            blobs / "parse-1-4.txt", blobs / "parse-1-5.txt",   blobs / "c.txt",
        };
        std::vector<std::int64_t> rows;
        for (const fs::path& path : planted) rows.push_back(insert_row(s.dir / "data" / "history.db", "parse", path));
        const auto own = s.add("parse", "own", std::string(kHistoryInlineLimit + 1, 'o'));
        ASSERT_EQ(s.list(std::nullopt, 1)[0].id, own);
        const fs::path own_file = *s.list(std::nullopt, 1)[0].blob_path;

        log_everything();
        testing::internal::CaptureStdout();
        switch (operation) {
            case Operation::Prune: s.add("parse", "newest", "1", 1); break;
            case Operation::Erase:
                for (std::int64_t id : rows) ASSERT_TRUE(s.store.erase(id));
                ASSERT_TRUE(s.store.erase(own));
                break;
            case Operation::Clear: ASSERT_TRUE(s.store.clear()); break;
        }
        const std::string log = testing::internal::GetCapturedStdout();

        EXPECT_FALSE(fs::exists(own_file));
        EXPECT_EQ(read_file(outside / "c.txt"), "precious");
        EXPECT_EQ(read_file(outside / "parse-1-2.txt"), "precious");
        EXPECT_EQ(read_file(s.dir / "cache" / "escape" / "parse-1-3.txt"), "precious");
        EXPECT_TRUE(fs::is_symlink(blobs / "parse-1-4.txt"));
        EXPECT_TRUE(fs::is_directory(blobs / "parse-1-5.txt"));
        std::size_t warnings = 0;
        for (std::size_t at = 0; (at = log.find("历史记录大文本删除失败", at)) != std::string::npos; ++at) ++warnings;
        EXPECT_EQ(warnings, planted.size()) << log;
        EXPECT_NE(log.find("not a file of the history text folder"), std::string::npos) << log;
        EXPECT_NE(log.find("not a regular file"), std::string::npos) << log;
    }
}

TEST(HistoryStore, BlobFileNames) {
    using tl::platform::detail::is_blob_file_name;
    for (const char* name : {"parse-12-345.txt", "a_b_c-1-2.txt", "-1-2.txt", "j___x-99-1700000000000000000.txt"}) {
        EXPECT_TRUE(is_blob_file_name(name)) << name;
    }
    for (const char* name : {"c.txt", "parse-1-2.json", "parse-1-.txt", "parse--2.txt", "parse-x-2.txt",
                             "pa.rse-1-2.txt", "..", "parse-1-2.txt.bak", "a b-1-2.txt"}) {
        EXPECT_FALSE(is_blob_file_name(name)) << name;
    }
}

// Restoring reads only the store's own text files directly inside its
// folder, whatever path a row names: a system file, a path through "..", a
// link in the folder pointing out of it, a folder, a FIFO (which must not
// block) and a file of another name are refused with an Io error and a
// warning, and nothing of them is read.
TEST(HistoryStore, OnlyTheStoresOwnTextFilesAreRead) {
    Store s;
    TempDir outside;
    const fs::path blobs = s.dir / "cache" / "history";
    const fs::path database = s.dir / "data" / "history.db";
    const auto own = s.add("parse", "own", std::string(kHistoryInlineLimit + 1, 'o'));
    write_file(outside / "c.txt", "precious");
    write_file(s.dir / "cache" / "escape" / "parse-1-3.txt", "precious");
    fs::create_symlink(outside / "c.txt", blobs / "parse-1-4.txt");
    fs::create_directories(blobs / "parse-1-5.txt");
    ASSERT_EQ(::mkfifo((blobs / "parse-1-6.txt").c_str(), 0600), 0);
    write_file(blobs / "c.txt", "precious");

    const struct {
        fs::path path;
        const char* why;
    } cases[] = {
        {"/etc/passwd", "not a file of the history text folder"},
        {"/proc/self/environ", "not a file of the history text folder"},
        {blobs / ".." / "escape" / "parse-1-3.txt", "not a file of the history text folder"},
        {"parse-1-3.txt", "not a file of the history text folder"},
        {blobs / "c.txt", "not a file of the history text folder"},
        {blobs / "parse-1-4.txt", "not a regular file"},
        {blobs / "parse-1-5.txt", "not a regular file"},
        {blobs / "parse-1-6.txt", "not a regular file"},
    };
    log_everything();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.string());
        const auto id = insert_row(database, "parse", c.path);
        testing::internal::CaptureStdout();
        auto text = s.store.content(id);
        const std::string log = testing::internal::GetCapturedStdout();
        ASSERT_FALSE(text) << text->substr(0, 40);
        EXPECT_EQ(text.error().kind, PlatformErrorKind::Io);
        EXPECT_NE(text.error().display_text().find(c.why), std::string::npos) << text.error().display_text();
        EXPECT_NE(log.find("WARN"), std::string::npos) << log;
        EXPECT_NE(log.find("tl_platform::history"), std::string::npos) << log;
        EXPECT_NE(log.find("历史记录大文本读取失败"), std::string::npos) << log;
        EXPECT_EQ(log.find("precious"), std::string::npos) << log;
    }
    EXPECT_EQ(s.content(own), std::string(kHistoryInlineLimit + 1, 'o'));
}

// Deletes leave no text of theirs in history.db or its log once the free
// pages are given back and the log is emptied: the deleted bytes inside
// kept pages are zeroed, the freed pages leave the file, and both files
// shrink again. The space comes back in steps of the size asked for.
TEST(HistoryStore, DeletedTextsAndTheirSpaceLeaveTheFiles) {
    Store s;
    const fs::path database = s.dir / "data" / "history.db";
    const fs::path log = s.dir / "data" / "history.db-wal";
    const auto keep = s.add("parse", "keep", "[\"kept text\"]");
    const auto small = s.add("parse", "small", "[\"token-0123456789\"]");
    s.add("parse", "keep too", "[\"kept as well\"]");
    std::vector<std::int64_t> large;
    for (int i = 0; i < 12; ++i) large.push_back(s.add("minify", "large", std::string(200'000, 'S') + "LARGE-SECRET"));
    ASSERT_TRUE(s.store.checkpoint());
    const auto full = file_size_or_zero(database);
    ASSERT_GT(full, 2'000'000u);

    ASSERT_TRUE(s.store.erase(small));
    for (std::int64_t id : large) ASSERT_TRUE(s.store.erase(id));
    int steps = 0;
    for (;;) {
        auto given = s.store.reclaim_space(64);
        ASSERT_TRUE(given) << given.error().display_text();
        ASSERT_LE(*given, 64);
        ++steps;
        if (*given < 64) break;
        ASSERT_LT(steps, 1000);
    }
    EXPECT_GT(steps, 5);  // 64 pages a step
    ASSERT_TRUE(s.store.checkpoint());
    EXPECT_LT(file_size_or_zero(database), 64'000u);
    EXPECT_EQ(file_size_or_zero(log), 0u);
    const std::string bytes = read_file(database) + (fs::exists(log) ? read_file(log) : std::string());
    EXPECT_EQ(bytes.find("token-0123456789"), std::string::npos);
    EXPECT_EQ(bytes.find("LARGE-SECRET"), std::string::npos);
    EXPECT_EQ(ids(s.list()).size(), 2u);
    EXPECT_EQ(s.content(keep), "[\"kept text\"]");

    // Nothing freed: nothing to give back.
    auto given = s.store.reclaim_space(64);
    ASSERT_TRUE(given);
    EXPECT_EQ(*given, 0);
}

// A database of the layout earlier builds made cannot give pages back; the
// steps end at once and every freed page is still overwritten.
TEST(HistoryStore, AnOlderLayoutKeepsItsPagesButNotTheirText) {
    TempDir dir;
    const fs::path database = dir / "history.db";
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(database.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "PRAGMA auto_vacuum = NONE; CREATE TABLE t (x);", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    auto store = HistoryStore::open(database, dir / "blobs");
    ASSERT_TRUE(store);
    auto id = store->add("parse", "large", std::string(100'000, 'S') + "LARGE-SECRET", 10);
    ASSERT_TRUE(id);
    ASSERT_TRUE(store->erase(*id));
    auto given = store->reclaim_space(64);
    ASSERT_TRUE(given);
    EXPECT_EQ(*given, 0);
    ASSERT_TRUE(store->checkpoint());
    EXPECT_EQ(read_file(database).find("LARGE-SECRET"), std::string::npos);
}
