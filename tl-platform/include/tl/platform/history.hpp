// The history store: one SQLite database (history.db) with one row per entry,
// and contents above 262,144 bytes in text files of their own.
//
// A store is one connection, used by one thread at a time. Several stores
// may be open on the same files (the database runs with a write-ahead log):
// a reading one keeps its snapshot while another writes.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tl/base/result.hpp"
#include "tl/platform/dirs.hpp"
#include "tl/platform/error.hpp"

namespace tl::platform {

// Contents longer than this go to a blob file.
inline constexpr std::size_t kHistoryInlineLimit = 262'144;

struct HistoryRecord {
    std::int64_t id = 0;
    std::string tool;
    std::string title;
    // The entry's text: '' in the rows of a list (HistoryStore::content reads
    // it), and in the database for blob entries, whose text is in the file.
    std::string content;
    std::optional<std::string> blob_path;
    std::int64_t byte_len = 0;
    std::int64_t created_at = 0;  // Unix seconds

    bool operator==(const HistoryRecord&) const = default;
};

class HistoryStore {
public:
    // history.db in the data directory, blob folder history in the cache
    // directory. Opening waits up to five seconds for a lock another
    // connection holds, less once `stop` (when given) is set: the thread
    // that opens may have to end meanwhile. The flag must outlive the store.
    static Result<HistoryStore, PlatformError> open_default(const UserDirs& dirs,
                                                            const std::atomic<bool>* stop = nullptr);
    static Result<HistoryStore, PlatformError> open(const std::filesystem::path& database,
                                                    const std::filesystem::path& blob_dir,
                                                    const std::atomic<bool>* stop = nullptr);

    HistoryStore(HistoryStore&&) noexcept;
    HistoryStore& operator=(HistoryStore&&) noexcept;
    ~HistoryStore();

    // Newest first. The query matches titles and inline contents with LIKE
    // ("%" and "_" act as wildcards); no query lists everything. A limit of 0
    // counts as 1. The rows come without their contents (content ''): a
    // list shows titles and sizes, and content() reads one entry's text.
    Result<std::vector<HistoryRecord>, PlatformError> list(std::optional<std::string_view> query, std::uint64_t limit);
    // The whole text of one entry: from the database, or from its blob file
    // (Io or FileTooLarge when that cannot be read, with a warning). Only a
    // regular file directly inside the blob folder with the store's own
    // kind of name is read: a row naming any other path, a link or a path
    // through ".." gives Io. History when the entry is gone.
    Result<std::string, PlatformError> content(std::int64_t id);
    // Stores an entry and prunes the tool's oldest entries beyond max_records
    // (0 counts as 1). Returns the new id.
    Result<std::int64_t, PlatformError> add(std::string_view tool, std::string_view title, std::string_view content,
                                            std::uint64_t max_records);
    // Deletes one entry and its blob file; an unknown id is not an error.
    Result<void, PlatformError> erase(std::int64_t id);
    // Deletes every entry and every blob file.
    Result<void, PlatformError> clear();

    // Builds the index from which a list without a query reads its rows
    // (no entry's text is read then). A database of an earlier build lacks
    // it, and building it reads every entry once: run it off the frame.
    // Nothing happens when it exists.
    Result<void, PlatformError> prepare_list_index();
    // Gives up to `max_pages` free pages of the database (the pages deletes
    // left behind) back to the file system; returns how many it gave back,
    // fewer than asked once none are left. A database of an older layout
    // keeps its pages (always 0).
    Result<std::int64_t, PlatformError> reclaim_space(std::uint32_t max_pages);
    // Removes the text files of the blob folder that no entry names: a
    // process killed between writing an entry's text and adding its row
    // leaves one behind. Only files with the store's own kind of name go,
    // and none that a running process other than this one may still be
    // adding (the process id in its name); a file of this process's id is
    // one an earlier process of that id left, so call this before the
    // process adds entries. Returns how many were removed.
    Result<std::size_t, PlatformError> remove_unnamed_blobs();
    // Copies the write-ahead log into the database and empties the log file.
    Result<void, PlatformError> checkpoint();
    // From any thread: the statement running now fails (its changes rolled
    // back) and no later one waits for another connection's lock. For
    // closing in bounded time.
    void interrupt();

    const std::filesystem::path& blob_dir() const;

    struct Impl;

private:
    explicit HistoryStore(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// Deletes one blob file: only a regular file directly inside `blob_dir`
// whose name has the store's own pattern ("{tool}-{pid}-{nanoseconds}.txt").
// A path anywhere else (a row may name any path), a link, or a failure (a
// missing file included) is logged as a warning (tl_platform::history) and
// otherwise left alone.
void remove_blob_file(const std::filesystem::path& blob_dir, const std::filesystem::path& path);

}  // namespace tl::platform
