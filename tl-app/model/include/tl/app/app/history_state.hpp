// The history as the interface thread sees it: the history thread that
// holds the store, the rows the history page lists, the failure it shows
// when they could not be read, that page's search text and confirmation
// window, and the restores waiting for their texts.
//
// Nothing here touches the store: every request goes to the history thread
// and its outcome is applied, in the order asked, by a later frame. A
// delete or clear takes its entries out of the rows at once, and a list
// that was read before it (and arrives after it was asked) does not bring
// them back.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tl/app/app/history_thread.hpp"
#include "tl/app/state/tab_text.hpp"
#include "tl/app/state/tool_kind.hpp"
#include "tl/core/format.hpp"
#include "tl/platform/dirs.hpp"
#include "tl/platform/error.hpp"
#include "tl/platform/history.hpp"

namespace tl::app {

// A restore whose text is on its way: the tab it opens once the text is there.
struct PendingRestore {
    std::uint64_t ticket = 0;
    ToolKind tool = ToolKind::Parse;
    std::string title;
    core::IndentStyle indent = core::IndentStyle::TwoSpaces;
    bool sort_keys = false;
};

class HistoryState {
public:
    // Starts the history thread over the user's folders; it opens the store
    // at once, off the frame. Before this every request is dropped.
    void start(const platform::UserDirs& dirs);

    // Set by the first request of any kind (the recording of an input
    // included).
    bool open_attempted() const { return open_attempted_; }

    void add(std::string tool, std::string title, SharedText content, std::uint64_t max_records);
    // Lists without the entries that deletes and clears asked for since
    // remove; the newest list asked for is the one applied.
    void request_list(std::optional<std::string> query, std::uint64_t limit);
    // Reads one entry's text for a restore (the ticket is set here).
    void request_restore(PendingRestore restore, std::int64_t id);
    // The entry (or every entry) leaves the rows at once; its outcome
    // comes later.
    void erase(std::int64_t id);
    void clear();

    // The outcomes that arrived, in the order asked, with the rows, the
    // failure and the bookkeeping of deletes and clears already applied:
    // the caller tells the user (toasts) and opens restored tabs.
    std::vector<HistoryOutcome> take_outcomes();
    // The restore an arrived text belongs to (taken out of the waiting ones).
    std::optional<PendingRestore> take_restore(std::uint64_t ticket);
    // Whether the rows should be listed again because the store works again
    // after a failure (once per time it is set).
    bool take_relist_due();
    // Whether the outcome is the newest list asked for.
    bool is_current_list(const HistoryOutcome& outcome) const { return outcome.ticket == list_ticket_; }

    // Requests whose outcome is still to come (frames are wanted).
    bool busy() const { return thread_ && thread_->busy(); }
    // A list is on its way and nothing was listed since it was asked.
    bool listing() const { return listing_; }
    // Blocks until the requests made have run and their space is given
    // back (tests and benches).
    void wait_until_idle();

    const std::vector<platform::HistoryRecord>& rows() const { return rows_; }
    // Why the rows could not be read: the last list failed, or the store
    // could not be opened since the last list that succeeded.
    const std::optional<platform::PlatformError>& failure() const { return failure_; }

    // The history page's search text and its clear-all confirmation.
    std::string query;
    bool clear_confirmation_open = false;

private:
    bool hides(std::int64_t id) const { return clearing_ > 0 || erasing_.count(id) > 0; }

    std::vector<platform::HistoryRecord> rows_;
    std::optional<platform::PlatformError> failure_;
    std::unique_ptr<HistoryThread> thread_;
    bool open_attempted_ = false;
    bool listing_ = false;
    bool relist_due_ = false;
    std::uint64_t list_ticket_ = 0;
    std::uint64_t list_limit_ = 0;
    // Deletes and clears asked for whose outcome has not arrived.
    std::map<std::int64_t, int> erasing_;
    int clearing_ = 0;
    std::deque<PendingRestore> restores_;
};

}  // namespace tl::app
