// The history the application keeps open: the store, opened once on first
// use, the rows the history page lists, and that page's search text and
// confirmation window.
//
// Reads (the list, an entry's text) run on the interface thread through a
// connection of their own; writes (adds with their pruning, deletes, clears)
// run in order on the history writer's thread, so none holds a frame. What
// a write not yet finished removes is hidden from the reads at once.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tl/app/app/history_writer.hpp"
#include "tl/app/state/tab_text.hpp"
#include "tl/base/result.hpp"
#include "tl/platform/dirs.hpp"
#include "tl/platform/error.hpp"
#include "tl/platform/history.hpp"

namespace tl::app {

class HistoryState {
public:
    // Opens the store unless it is open or was tried before; the failure of
    // this attempt when there is one (a later call does not try again).
    std::optional<platform::PlatformError> open_store(const platform::UserDirs& dirs);
    bool store_open() const { return reader_ != nullptr; }
    // Set the first time anything opens or tries to open the store.
    bool open_attempted() const { return open_attempted_; }

    // With the store open: the store's list and an entry's text, without
    // what unfinished deletes and clears remove.
    Result<std::vector<platform::HistoryRecord>, platform::PlatformError> list(std::optional<std::string_view> query,
                                                                               std::uint64_t limit);
    Result<std::string, platform::PlatformError> content(std::int64_t id);
    // With the store open: queued for the writer. A delete or clear takes
    // the entries out of the rows at once; its outcome comes later
    // (take_done).
    void add(std::string tool, std::string title, SharedText content, std::uint64_t max_records);
    void erase(std::int64_t id);
    void clear();
    std::vector<HistoryWriteDone> take_done();
    // Deletes or clears whose outcome is still to come (frames are wanted).
    bool writing() const { return writer_ && writer_->busy(); }
    // Blocks until the queued writes have run and their space is given
    // back (tests and benches).
    void wait_until_idle();

    const std::vector<platform::HistoryRecord>& rows() const { return rows_; }
    void set_rows(std::vector<platform::HistoryRecord> rows) { rows_ = std::move(rows); }

    // The history page's search text and its clear-all confirmation.
    std::string query;
    bool clear_confirmation_open = false;

private:
    std::vector<platform::HistoryRecord> rows_;
    std::unique_ptr<platform::HistoryStore> reader_;
    std::unique_ptr<HistoryWriter> writer_;
    bool open_attempted_ = false;
};

}  // namespace tl::app
