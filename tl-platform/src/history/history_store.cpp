#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <limits>
#include <thread>
#include <unordered_set>

#include "../lib/fs.hpp"
#include "blob_files.hpp"
#include "statement_cache.hpp"
#include "tl/base/log.hpp"
#include "tl/platform/history.hpp"

namespace tl::platform {

namespace fs = std::filesystem;
using detail::CachedStatement;

namespace {

constexpr const char* kTarget = "tl_platform::history";

// Set on a database that has no page yet: it takes effect only before the
// first table, and on an existing database it would cost a write.
constexpr const char* kNewDatabaseLayout = "PRAGMA auto_vacuum = INCREMENTAL";

constexpr const char* kZeroDeletedBytes = "PRAGMA secure_delete = FAST";
constexpr std::int64_t kIncrementalVacuum = 2;  // PRAGMA auto_vacuum

constexpr const char* kSchema =
    "PRAGMA journal_mode = WAL;\n"
    "             CREATE TABLE IF NOT EXISTS history (\n"
    "                 id INTEGER PRIMARY KEY AUTOINCREMENT,\n"
    "                 tool TEXT NOT NULL,\n"
    "                 title TEXT NOT NULL,\n"
    "                 content TEXT NOT NULL DEFAULT '',\n"
    "                 blob_path TEXT,\n"
    "                 byte_len INTEGER NOT NULL,\n"
    "                 created_at INTEGER NOT NULL\n"
    "             );\n"
    "             CREATE INDEX IF NOT EXISTS history_tool_id ON history(tool, id DESC);";

// The list leaves the contents out: a list of 500 entries of a quarter of a
// megabyte each would copy 120 MB for rows that show a title and a size.
constexpr std::string_view kList =
    "SELECT id, tool, title, blob_path, byte_len, created_at\n"
    "             FROM history\n"
    "             WHERE (?1 = '%%' OR title LIKE ?1 OR content LIKE ?1)\n"
    "             ORDER BY id DESC\n"
    "             LIMIT ?2";
// Without a query the list reads only the columns the rows show, from an
// index that holds them all: no entry's text, not even the page map after
// it, is read (a tenth of a second for 500 large entries when cold).
constexpr std::string_view kListAll =
    "SELECT id, tool, title, blob_path, byte_len, created_at\n"
    "             FROM history\n"
    "             ORDER BY id DESC\n"
    "             LIMIT ?1";
constexpr const char* kListIndex =
    "CREATE INDEX IF NOT EXISTS history_rows ON history(id, tool, title, blob_path, byte_len, created_at)";
constexpr std::string_view kInsert =
    "INSERT INTO history (tool, title, content, blob_path, byte_len, created_at)\n"
    "             VALUES (?1, ?2, ?3, ?4, ?5, ?6)";
constexpr std::string_view kPrune =
    "SELECT id, blob_path FROM history\n"
    "             WHERE tool = ?1 AND id NOT IN (\n"
    "                 SELECT id FROM history WHERE tool = ?1 ORDER BY id DESC LIMIT ?2\n"
    "             )";
constexpr std::string_view kDeleteOne = "DELETE FROM history WHERE id = ?1";
constexpr std::string_view kContentOfOne = "SELECT content, blob_path FROM history WHERE id = ?1";
constexpr std::string_view kBlobOfOne = "SELECT blob_path FROM history WHERE id = ?1";
constexpr std::string_view kAllBlobs = "SELECT blob_path FROM history WHERE blob_path IS NOT NULL";
constexpr std::string_view kClear = "DELETE FROM history";

std::int64_t clamp_i64(std::uint64_t value) {
    return value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
               ? std::numeric_limits<std::int64_t>::max()
               : static_cast<std::int64_t>(value);
}

std::int64_t since_epoch_seconds() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now).count();
    return seconds < 0 ? 0 : seconds;
}

std::string column_text(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text == nullptr ? std::string()
                           : std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)));
}

std::optional<std::string> column_optional_text(sqlite3_stmt* stmt, int column) {
    if (sqlite3_column_type(stmt, column) == SQLITE_NULL) return std::nullopt;
    return column_text(stmt, column);
}

void bind_text(sqlite3_stmt* stmt, int index, std::string_view text) {
    // A null pointer would bind NULL; an empty text must stay ''.
    sqlite3_bind_text64(stmt, index, text.data() != nullptr ? text.data() : "", text.size(), SQLITE_TRANSIENT,
                        SQLITE_UTF8);
}

// How long a statement waits for another connection's lock before it fails.
constexpr auto kLockWait = std::chrono::seconds(5);

}  // namespace

struct HistoryStore::Impl {
    sqlite3* db = nullptr;
    fs::path blob_dir;
    detail::StatementCache cache{16};
    // Set by interrupt(), from any thread: no statement waits for a lock any more.
    std::atomic<bool> interrupted{false};
    // The opener's own flag with the same effect, when it gave one.
    const std::atomic<bool>* stop = nullptr;
    // When the present wait for a lock began (the busy handler's first call).
    std::chrono::steady_clock::time_point busy_since;

    ~Impl() {
        cache.clear();
        if (db != nullptr) sqlite3_close_v2(db);
    }

    PlatformError error() const { return PlatformError::history(sqlite3_errmsg(db)); }

    Result<sqlite3_stmt*, PlatformError> statement(std::string_view sql) {
        sqlite3_stmt* stmt = cache.prepare(db, sql);
        if (stmt == nullptr) return fail(error());
        return stmt;
    }

    // The number a one-value pragma gives.
    Result<std::int64_t, PlatformError> pragma_number(const char* sql) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) return fail(error());
        const bool row = sqlite3_step(stmt) == SQLITE_ROW;
        const std::int64_t value = row ? sqlite3_column_int64(stmt, 0) : 0;
        sqlite3_finalize(stmt);
        if (!row) return fail(error());
        return value;
    }

    // Whether the database has no page yet (it was just created).
    Result<bool, PlatformError> is_empty() {
        auto pages = pragma_number("PRAGMA page_count");
        if (!pages) return fail(pages.error());
        return *pages == 0;
    }

    // Whether free pages can be given back to the file system (the layout of
    // a database this store created).
    Result<bool, PlatformError> reclaims_pages() {
        auto mode = pragma_number("PRAGMA auto_vacuum");
        if (!mode) return fail(mode.error());
        return *mode == kIncrementalVacuum;
    }

    // Runs a statement that returns no rows.
    Result<void, PlatformError> execute(sqlite3_stmt* stmt) {
        const int rc = sqlite3_step(stmt);
        if (rc != SQLITE_DONE && rc != SQLITE_ROW) return fail(error());
        return {};
    }

    // The text file paths the rows name.
    Result<std::vector<std::string>, PlatformError> stored_blob_paths() {
        auto stmt = statement(kAllBlobs);
        if (!stmt) return fail(stmt.error());
        CachedStatement guard(*stmt);
        std::vector<std::string> paths;
        for (;;) {
            const int rc = sqlite3_step(*stmt);
            if (rc == SQLITE_DONE) return paths;
            if (rc != SQLITE_ROW) return fail(error());
            paths.push_back(column_text(*stmt, 0));
        }
    }
};

namespace {

// The busy handler: waits in short sleeps for up to kLockWait, and not at
// all once the store is interrupted.
int wait_for_lock(void* context, int attempt) {
    auto* impl = static_cast<HistoryStore::Impl*>(context);
    const auto now = std::chrono::steady_clock::now();
    if (attempt == 0) impl->busy_since = now;
    if (impl->interrupted.load() || (impl->stop != nullptr && impl->stop->load()) ||
        now - impl->busy_since >= kLockWait)
        return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(attempt < 10 ? 1 : 10));
    return 1;
}

}  // namespace

HistoryStore::HistoryStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
HistoryStore::HistoryStore(HistoryStore&&) noexcept = default;
HistoryStore& HistoryStore::operator=(HistoryStore&&) noexcept = default;
HistoryStore::~HistoryStore() = default;

const fs::path& HistoryStore::blob_dir() const { return impl_->blob_dir; }

Result<HistoryStore, PlatformError> HistoryStore::open_default(const UserDirs& dirs, const std::atomic<bool>* stop) {
    if (!dirs.persistent) return fail(PlatformError::io(IoError::custom("no private per-user directory is available")));
    return open(history_db_file(dirs), history_blob_dir(dirs), stop);
}

Result<HistoryStore, PlatformError> HistoryStore::open(const fs::path& database, const fs::path& blob_dir,
                                                       const std::atomic<bool>* stop) {
    if (auto made = detail::create_parent_dirs(database); !made) return fail(PlatformError::io(made.error()));
    auto impl = std::make_unique<Impl>();
    impl->blob_dir = blob_dir;
    impl->stop = stop;
    // URI names are on: a relative name such as "file:x" must stay a plain file.
    std::error_code ec;
    const fs::path absolute = fs::absolute(database, ec);
    const std::string name = ec ? database.string() : absolute.string();
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(name.c_str(), &impl->db, flags, nullptr);
    if (rc != SQLITE_OK) {
        std::string message = impl->db != nullptr ? sqlite3_errmsg(impl->db) : sqlite3_errstr(rc);
        return fail(PlatformError::history(std::move(message)));
    }
    // Another connection may be writing for a moment; wait rather than fail.
    sqlite3_busy_handler(impl->db, &wait_for_lock, impl.get());
    // A new database keeps a map of its pages, so reading the columns after
    // a large content (a list's sizes and times) skips to the content's last
    // page instead of reading every page of it: 500 entries of 240 KB list
    // in milliseconds, not in a tenth of a second. A database made without
    // it keeps its layout (changing it means rewriting the whole file).
    auto fresh = impl->is_empty();
    if (!fresh) return fail(fresh.error());
    if (*fresh && sqlite3_exec(impl->db, kNewDatabaseLayout, nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail(impl->error());
    if (sqlite3_exec(impl->db, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) return fail(impl->error());
    // The library is built to overwrite every page a delete frees: clearing
    // 120 MB wrote 120 MB of zeros through the log and again into the file.
    // Where the free pages are given back (reclaim_space), zeroing only the
    // deleted bytes inside pages that are written anyway keeps a deleted text
    // out of the file once its pages are gone, at the cost of the delete
    // alone. A database of the older layout cannot give pages back, so there
    // every freed page is still overwritten.
    auto reclaims = impl->reclaims_pages();
    if (!reclaims) return fail(reclaims.error());
    if (*reclaims && sqlite3_exec(impl->db, kZeroDeletedBytes, nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail(impl->error());
    return HistoryStore(std::move(impl));
}

Result<std::vector<HistoryRecord>, PlatformError> HistoryStore::list(std::optional<std::string_view> query,
                                                                     std::uint64_t limit) {
    const bool everything = query.value_or(std::string_view()).empty();
    auto stmt = impl_->statement(everything ? kListAll : kList);
    if (!stmt) return fail(stmt.error());
    CachedStatement guard(*stmt);
    const std::int64_t rows = clamp_i64(limit == 0 ? 1 : limit);
    if (everything) {
        sqlite3_bind_int64(*stmt, 1, rows);
    } else {
        bind_text(*stmt, 1, fmt::format("%{}%", *query));
        sqlite3_bind_int64(*stmt, 2, rows);
    }
    std::vector<HistoryRecord> records;
    for (;;) {
        const int rc = sqlite3_step(*stmt);
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) return fail(impl_->error());
        HistoryRecord record;
        record.id = sqlite3_column_int64(*stmt, 0);
        record.tool = column_text(*stmt, 1);
        record.title = column_text(*stmt, 2);
        record.blob_path = column_optional_text(*stmt, 3);
        record.byte_len = sqlite3_column_int64(*stmt, 4);
        record.created_at = sqlite3_column_int64(*stmt, 5);
        records.push_back(std::move(record));
    }
    return records;
}

Result<std::string, PlatformError> HistoryStore::content(std::int64_t id) {
    std::string content;
    std::optional<std::string> blob;
    {
        auto stmt = impl_->statement(kContentOfOne);
        if (!stmt) return fail(stmt.error());
        CachedStatement guard(*stmt);
        sqlite3_bind_int64(*stmt, 1, id);
        const int rc = sqlite3_step(*stmt);
        if (rc == SQLITE_DONE) return fail(PlatformError::history("the entry no longer exists"));
        if (rc != SQLITE_ROW) return fail(impl_->error());
        content = column_text(*stmt, 0);
        blob = column_optional_text(*stmt, 1);
    }
    if (!blob) return content;
    auto text = detail::read_blob(impl_->blob_dir, fs::path(*blob));
    if (!text) {
        const PlatformError& error = text.error();
        TL_LOG(
            Warn, kTarget, "历史记录大文本读取失败",
            {{"path", *blob}, {"error", error.kind == PlatformErrorKind::Io ? error.message : error.display_text()}});
        return fail(text.error());
    }
    return std::move(*text);
}

Result<std::int64_t, PlatformError> HistoryStore::add(std::string_view tool, std::string_view title,
                                                      std::string_view content, std::uint64_t max_records) {
    std::optional<fs::path> blob;
    if (content.size() > kHistoryInlineLimit) {
        auto written = detail::write_blob(impl_->blob_dir, tool, content);
        if (!written) return fail(PlatformError::io(written.error()));
        blob = std::move(*written);
    }
    const std::optional<std::string> blob_text = blob ? std::optional(detail::path_text(*blob)) : std::nullopt;

    std::int64_t id = 0;
    {
        auto stmt = impl_->statement(kInsert);
        if (!stmt) {
            if (blob) ::unlink(blob->c_str());
            return fail(stmt.error());
        }
        CachedStatement guard(*stmt);
        bind_text(*stmt, 1, tool);
        bind_text(*stmt, 2, title);
        bind_text(*stmt, 3, blob ? std::string_view() : content);
        if (blob_text) bind_text(*stmt, 4, *blob_text);
        else sqlite3_bind_null(*stmt, 4);
        sqlite3_bind_int64(*stmt, 5, static_cast<std::int64_t>(content.size()));
        sqlite3_bind_int64(*stmt, 6, since_epoch_seconds());
        if (auto done = impl_->execute(*stmt); !done) {
            // The row is not there, so its text file must not stay either.
            if (blob) ::unlink(blob->c_str());
            return fail(done.error());
        }
        id = sqlite3_last_insert_rowid(impl_->db);
    }

    // Prune the tool's entries beyond its newest max_records.
    std::vector<std::pair<std::int64_t, std::optional<std::string>>> stale;
    {
        auto stmt = impl_->statement(kPrune);
        if (!stmt) return fail(stmt.error());
        CachedStatement guard(*stmt);
        bind_text(*stmt, 1, tool);
        sqlite3_bind_int64(*stmt, 2, clamp_i64(max_records == 0 ? 1 : max_records));
        for (;;) {
            const int rc = sqlite3_step(*stmt);
            if (rc == SQLITE_DONE) break;
            if (rc != SQLITE_ROW) return fail(impl_->error());
            stale.emplace_back(sqlite3_column_int64(*stmt, 0), column_optional_text(*stmt, 1));
        }
    }
    for (const auto& [stale_id, stale_blob] : stale) {
        auto stmt = impl_->statement(kDeleteOne);
        if (!stmt) return fail(stmt.error());
        CachedStatement guard(*stmt);
        sqlite3_bind_int64(*stmt, 1, stale_id);
        if (auto done = impl_->execute(*stmt); !done) return fail(done.error());
        if (stale_blob) remove_blob_file(impl_->blob_dir, fs::path(*stale_blob));
    }
    return id;
}

Result<void, PlatformError> HistoryStore::erase(std::int64_t id) {
    std::optional<std::string> blob;
    {
        auto stmt = impl_->statement(kBlobOfOne);
        if (!stmt) return fail(stmt.error());
        CachedStatement guard(*stmt);
        sqlite3_bind_int64(*stmt, 1, id);
        const int rc = sqlite3_step(*stmt);
        if (rc == SQLITE_ROW) blob = column_optional_text(*stmt, 0);
        else if (rc != SQLITE_DONE) return fail(impl_->error());
    }
    {
        auto stmt = impl_->statement(kDeleteOne);
        if (!stmt) return fail(stmt.error());
        CachedStatement guard(*stmt);
        sqlite3_bind_int64(*stmt, 1, id);
        if (auto done = impl_->execute(*stmt); !done) return fail(done.error());
    }
    if (blob) remove_blob_file(impl_->blob_dir, fs::path(*blob));
    return {};
}

Result<void, PlatformError> HistoryStore::prepare_list_index() {
    if (sqlite3_exec(impl_->db, kListIndex, nullptr, nullptr, nullptr) != SQLITE_OK) return fail(impl_->error());
    return {};
}

Result<std::int64_t, PlatformError> HistoryStore::reclaim_space(std::uint32_t max_pages) {
    auto reclaims = impl_->reclaims_pages();
    if (!reclaims) return fail(reclaims.error());
    if (!*reclaims) return 0;
    auto before = impl_->pragma_number("PRAGMA freelist_count");
    if (!before) return fail(before.error());
    // Nothing free: no step, which would be a write of its own.
    if (*before == 0) return 0;
    const std::string step = fmt::format("PRAGMA incremental_vacuum({})", std::max<std::uint32_t>(max_pages, 1));
    if (sqlite3_exec(impl_->db, step.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) return fail(impl_->error());
    auto after = impl_->pragma_number("PRAGMA freelist_count");
    if (!after) return fail(after.error());
    return std::max<std::int64_t>(*before - *after, 0);
}

Result<std::size_t, PlatformError> HistoryStore::remove_unnamed_blobs() {
    // The folder is looked at before the rows are read: a file whose row is
    // added in between is then named by that row.
    std::vector<std::string> files = detail::list_blob_files(impl_->blob_dir);
    if (files.empty()) return 0;
    auto stored = impl_->stored_blob_paths();
    if (!stored) return fail(stored.error());
    std::unordered_set<std::string> named;
    for (const std::string& path : *stored) named.insert(fs::path(path).filename().string());
    std::size_t removed = 0;
    for (const std::string& name : files) {
        if (named.count(name) > 0 || detail::blob_writer_may_run(name)) continue;
        remove_blob_file(impl_->blob_dir, impl_->blob_dir / name);
        ++removed;
    }
    return removed;
}

Result<void, PlatformError> HistoryStore::checkpoint() {
    if (sqlite3_wal_checkpoint_v2(impl_->db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) != SQLITE_OK)
        return fail(impl_->error());
    return {};
}

void HistoryStore::interrupt() {
    impl_->interrupted.store(true);
    sqlite3_interrupt(impl_->db);
}

Result<void, PlatformError> HistoryStore::clear() {
    auto blobs = impl_->stored_blob_paths();
    if (!blobs) return fail(blobs.error());
    {
        auto stmt = impl_->statement(kClear);
        if (!stmt) return fail(stmt.error());
        CachedStatement guard(*stmt);
        if (auto done = impl_->execute(*stmt); !done) return fail(done.error());
    }
    for (const auto& blob : *blobs) remove_blob_file(impl_->blob_dir, fs::path(blob));
    return {};
}

}  // namespace tl::platform
