// The history the application keeps open: the store, opened once on first
// use, the rows the history page lists, and that page's search text and
// confirmation window.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tl/platform/dirs.hpp"
#include "tl/platform/error.hpp"
#include "tl/platform/history.hpp"

namespace tl::app {

using platform::HistoryRecord;
using platform::HistoryStore;
using platform::PlatformError;
using platform::UserDirs;

class HistoryState {
public:
    // Opens the store unless it is open or was tried before; the failure of
    // this attempt when there is one (a later call does not try again).
    std::optional<PlatformError> open_store(const UserDirs& dirs);
    // The open store, or none.
    HistoryStore* store() { return store_.get(); }
    bool store_open() const { return store_ != nullptr; }
    // Set the first time anything opens or tries to open the store.
    bool open_attempted() const { return open_attempted_; }

    const std::vector<HistoryRecord>& rows() const { return rows_; }
    void set_rows(std::vector<HistoryRecord> rows) { rows_ = std::move(rows); }

    // The history page's search text and its clear-all confirmation.
    std::string query;
    bool clear_confirmation_open = false;

private:
    std::vector<HistoryRecord> rows_;
    std::unique_ptr<HistoryStore> store_;
    bool open_attempted_ = false;
};

}  // namespace tl::app
