#include <algorithm>

#include "tl/app/app/app_state.hpp"
#include "tl/app/lib/text.hpp"

namespace tl::app {

using platform::HistoryRecord;
using platform::Settings;

namespace {

std::uint64_t history_limit(const Settings& settings) {
    return std::max<std::uint64_t>(settings.history.max_records, 1);
}

bool is_blank(std::string_view text) { return trim_text(text).empty(); }

}  // namespace

// Every history operation below only asks the history thread: opening the
// store, waiting for another program's lock and reading or writing a text
// of any size never hold a frame. poll_history applies what comes back.

void AppState::record_history(std::string_view tool_key) {
    const Tab* tab = tabs.active();
    if (!tab || tab->input.empty() || !prefs.settings().history.enabled) return;
    // The thread reads the tab's own buffer: a 60 MiB input is not copied.
    // A failure is logged there, not shown: recording happens on the side of
    // another action.
    history.add(std::string(tool_key), tab->title, tab->input.share(), history_limit(prefs.settings()));
    request_next_repaint();
}

void AppState::reload_history() {
    std::string query = trim_text(history.query);
    std::optional<std::string> filter;
    if (!query.empty()) filter = std::move(query);
    history.request_list(std::move(filter), history_limit(prefs.settings()));
    request_next_repaint();
}

// The rows come without their texts: the entry's text is read by the
// history thread, and the tab opens when it is there.
void AppState::restore_history_record(const HistoryRecord& record) {
    PendingRestore restore;
    restore.tool = tool_kind_from_key(record.tool);
    restore.title = is_blank(record.title) ? tool_title(restore.tool) : record.title;
    restore.indent = opening_indent();
    restore.sort_keys = prefs.settings().sort_keys;
    history.request_restore(std::move(restore), record.id);
    request_next_repaint();
}

// The row leaves the list at once; the thread deletes it, and its outcome
// (the toast and the rows listed again) comes with a later frame.
void AppState::delete_history_record(std::int64_t id) {
    history.erase(id);
    request_next_repaint();
}

void AppState::clear_history() {
    history.clear_confirmation_open = false;
    history.clear();
    request_next_repaint();
}

void AppState::poll_history() {
    bool reload = false;
    for (HistoryOutcome& outcome : history.take_outcomes()) {
        const auto failed = [&] {
            push_toast(ToastKind::Error,
                       texts.tr("desktop.history.loadFailed", {{"message", outcome.error->display_text()}}));
        };
        switch (outcome.kind) {
            case HistoryTaskKind::Add: break;
            case HistoryTaskKind::List:
                // The rows (or the failure the page shows) are in place.
                if (outcome.error && history.is_current_list(outcome)) failed();
                break;
            case HistoryTaskKind::Read: {
                std::optional<PendingRestore> restore = history.take_restore(outcome.ticket);
                if (!restore) break;
                // A text that can no longer be read is reported instead of
                // restoring nothing.
                if (outcome.error) {
                    failed();
                    break;
                }
                // One short step: the text and its line starts are moved
                // into the new tab.
                tabs.open(restore->tool, std::move(restore->title), restore->indent, restore->sort_keys);
                set_tab_text(*tabs.active(), std::move(outcome.text), std::move(outcome.lines), now());
                push_toast(ToastKind::Success, texts.tr("desktop.history.restored"));
                break;
            }
            case HistoryTaskKind::Erase:
            case HistoryTaskKind::Clear:
                if (outcome.error) {
                    failed();
                } else {
                    push_toast(ToastKind::Success,
                               texts.tr(outcome.kind == HistoryTaskKind::Erase ? "desktop.history.deleted"
                                                                               : "desktop.messages.cleared"));
                }
                // Listed again from what the store now holds: after a
                // failure the entry comes back.
                reload = true;
                break;
        }
    }
    if (history.take_relist_due()) reload = true;
    if (reload) reload_history();
}

}  // namespace tl::app
