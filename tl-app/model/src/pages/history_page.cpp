/*
 * Supplies the history page's texts and actions: it loads once on first show, chooses the
 * empty-state text, formats each row with a local time to the minute, and sends restore, delete
 * and clear requests to AppState.
 */
#include "tl/app/pages/history_page.hpp"

#include <fmt/format.h>

#include "tl/app/lib/byte_size.hpp"
#include "tl/app/lib/date_time.hpp"

namespace tl::app {

using platform::HistoryRecord;

namespace {

constexpr std::int64_t kDaySeconds = 86'400;

}  // namespace

// Loads only when no rows exist and no open has been tried, so an empty history is not reloaded on
// every show.
void load_history_on_first_show(AppState& app) {
    if (app.history.rows().empty() && !app.history.open_attempted()) app.reload_history();
}

std::string history_empty_text(const AppState& app) {
    if (const auto& failure = app.history.failure())
        return app.texts.tr("desktop.history.loadFailed", {{"message", failure->display_text()}});
    if (app.history.listing()) return {};
    return app.texts.tr("desktop.history.empty");
}

// Out-of-range times show an em dash. The offset is the zone's offset at the record's own time; a
// missing offset counts as 0, and one of a full day or more is ignored. Only minutes are shown.
std::string history_time_text(std::int64_t created_at, const SystemTime& time) {
    if (created_at < kEarliestUnixSeconds || created_at > kLatestUnixSeconds) return "\u2014";
    std::int64_t offset = time.utc_offset_at(created_at).value_or(0);
    if (offset <= -kDaySeconds || offset >= kDaySeconds) offset = 0;
    const CivilDateTime t = civil_from_unix(created_at + offset);
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}", t.year, t.month, t.day, t.hour, t.minute);
}

HistoryRowTexts history_row_texts(const AppState& app, const HistoryRecord& record, const SystemTime& time) {
    return HistoryRowTexts{app.texts.tr(tool_title_key(tool_kind_from_key(record.tool))),
                           history_time_text(record.created_at, time), format_byte_size(record.byte_len)};
}

// Restore runs before erase when both are requested.
void run_history_row_requests(AppState& app, HistoryRowRequests requests) {
    if (requests.restore) app.restore_history_record(*requests.restore);
    if (requests.erase) app.delete_history_record(*requests.erase);
}

// Closing and confirming are independent, so one outcome may do both.
void run_clear_confirmation(AppState& app, ClearConfirmation outcome) {
    if (outcome.closed) app.history.clear_confirmation_open = false;
    if (outcome.confirmed) app.clear_history();
}

}  // namespace tl::app
