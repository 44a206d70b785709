#include <algorithm>

#include "tl/app/app/app_state.hpp"
#include "tl/app/lib/text.hpp"
#include "tl/base/log.hpp"

namespace tl::app {

using platform::HistoryRecord;
using platform::Settings;

namespace {

std::uint64_t history_limit(const Settings& settings) {
    return std::max<std::uint64_t>(settings.history.max_records, 1);
}

bool is_blank(std::string_view text) { return trim_text(text).empty(); }

}  // namespace

void AppState::ensure_history_store() {
    if (auto failure = history.open_store(dirs_)) {
        push_toast(ToastKind::Error, texts.tr("desktop.history.loadFailed", {{"message", failure->display_text()}}));
    }
}

void AppState::record_history(std::string_view tool_key) {
    const Tab* tab = tabs.active();
    if (!tab || tab->input.empty() || !prefs.settings().history.enabled) return;
    // Recording happens on the side of another action: a store that cannot
    // be opened is logged, not shown.
    if (auto failure = history.open_store(dirs_)) {
        TL_LOG(Warn, "tl_app::state", "历史记录库打开失败", {{"error", failure->display_text()}});
    }
    if (!history.store_open()) return;
    // The writer reads the tab's own buffer: a 60 MiB input is not copied.
    history.add(std::string(tool_key), tab->title, tab->input.share(), history_limit(prefs.settings()));
}

void AppState::reload_history() {
    ensure_history_store();
    if (!history.store_open()) return;
    std::string query = trim_text(history.query);
    std::optional<std::string_view> filter;
    if (!query.empty()) filter = query;
    auto rows = history.list(filter, history_limit(prefs.settings()));
    if (rows) {
        history.set_rows(std::move(*rows));
    } else {
        push_toast(ToastKind::Error,
                   texts.tr("desktop.history.loadFailed", {{"message", rows.error().display_text()}}));
    }
}

void AppState::restore_history_record(const HistoryRecord& record) {
    // The rows come without their texts: the entry's text is read now, from
    // the database or its own file, and a text that can no longer be read is
    // reported instead of restoring nothing.
    ensure_history_store();
    if (!history.store_open()) return;
    auto content = history.content(record.id);
    if (!content) {
        push_toast(ToastKind::Error,
                   texts.tr("desktop.history.loadFailed", {{"message", content.error().display_text()}}));
        return;
    }
    ToolKind tool = tool_kind_from_key(record.tool);
    std::string title = is_blank(record.title) ? tool_title(tool) : record.title;
    tabs.open(tool, std::move(title), opening_indent(), prefs.settings().sort_keys);
    set_tab_text(*tabs.active(), std::move(*content), now());
    push_toast(ToastKind::Success, texts.tr("desktop.history.restored"));
    services_.host->request_repaint();
}

// The row leaves the list at once; the writer deletes it, and its outcome
// (the toast and the rows listed again) comes with a later frame.
void AppState::delete_history_record(std::int64_t id) {
    ensure_history_store();
    if (!history.store_open()) return;
    history.erase(id);
    request_next_repaint();
}

void AppState::clear_history() {
    history.clear_confirmation_open = false;
    ensure_history_store();
    if (!history.store_open()) return;
    history.clear();
    request_next_repaint();
}

void AppState::poll_history() {
    bool reload = false;
    for (const HistoryWriteDone& done : history.take_done()) {
        if (done.error) {
            push_toast(ToastKind::Error,
                       texts.tr("desktop.history.loadFailed", {{"message", done.error->display_text()}}));
        } else {
            push_toast(ToastKind::Success, texts.tr(done.kind == HistoryWriteKind::Erase ? "desktop.history.deleted"
                                                                                         : "desktop.messages.cleared"));
        }
        // Listed again from what the store now holds: after a failure the
        // entry comes back.
        reload = true;
    }
    if (reload) reload_history();
}

}  // namespace tl::app
