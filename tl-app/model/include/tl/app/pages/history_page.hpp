// The logic of the history page: when it loads the rows on its own, what a
// row shows, and the requests its buttons make, run in a fixed order.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "tl/app/app/app_state.hpp"
#include "tl/app/lib/system_time.hpp"

namespace tl::app {

// The first showing of the page in a run in which nothing has opened the
// store yet loads the rows. Later the rows change only through the query
// button, a delete or a clear: an empty store is not asked again every frame,
// and a store opened by recording an input leaves the rows to the query
// button.
void load_history_on_first_show(AppState& app);

// What the page shows in place of the table when it has no rows: why the
// rows could not be read when they could not (the store's failure),
// nothing while a list is on its way, else "No history yet".
std::string history_empty_text(const AppState& app);

// The creation time as local "YYYY-MM-DD HH:MM" with the system's offset for
// that instant (UTC when the system reports none, or one of a day or more);
// "—" outside the program's date range.
std::string history_time_text(std::int64_t created_at, const SystemTime& time);

// The cells of one row besides the title (which is the record's own text).
struct HistoryRowTexts {
    std::string tool;  // the translated title of the record's tool
    std::string time;  // history_time_text
    std::string size;  // the byte length as a byte-size text
};
HistoryRowTexts history_row_texts(const AppState& app, const platform::HistoryRecord& record, const SystemTime& time);

// The clicks of the list's rows in one frame: the restore runs first, then
// the delete.
struct HistoryRowRequests {
    std::optional<platform::HistoryRecord> restore;
    std::optional<std::int64_t> erase;
};
void run_history_row_requests(AppState& app, HistoryRowRequests requests);

// The outcome of the clear-all confirmation in one frame: its close control
// or close button shuts it; its confirm button clears the history (which shuts
// it too).
struct ClearConfirmation {
    bool closed = false;
    bool confirmed = false;
};
void run_clear_confirmation(AppState& app, ClearConfirmation outcome);

}  // namespace tl::app
