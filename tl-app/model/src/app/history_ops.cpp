#include <algorithm>

#include "tl/app/app_state.hpp"
#include "tl/app/text.hpp"
#include "tl/base/log.hpp"

namespace tl::app {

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
    HistoryStore* store = history.store();
    if (!store) return;
    auto added = store->add(tool_key, tab->title, tab->input.str(), history_limit(prefs.settings()));
    if (!added) TL_LOG(Warn, "tl_app::state", "历史记录写入失败", {{"error", added.error().display_text()}});
}

void AppState::reload_history() {
    ensure_history_store();
    HistoryStore* store = history.store();
    if (!store) return;
    std::string query = trim_text(history.query);
    std::optional<std::string_view> filter;
    if (!query.empty()) filter = query;
    auto rows = store->list(filter, history_limit(prefs.settings()));
    if (rows) {
        history.set_rows(std::move(*rows));
    } else {
        push_toast(ToastKind::Error, texts.tr("desktop.history.loadFailed", {{"message", rows.error().display_text()}}));
    }
}

void AppState::restore_history_record(const HistoryRecord& record) {
    // The rows come without their texts: the entry's text is read now, from
    // the database or its own file, and a text that can no longer be read is
    // reported instead of restoring nothing.
    ensure_history_store();
    HistoryStore* store = history.store();
    if (!store) return;
    auto content = store->content(record.id);
    if (!content) {
        push_toast(ToastKind::Error, texts.tr("desktop.history.loadFailed", {{"message", content.error().display_text()}}));
        return;
    }
    ToolKind tool = tool_kind_from_key(record.tool);
    std::string title = is_blank(record.title) ? tool_title(tool) : record.title;
    tabs.open(tool, std::move(title), opening_indent(), prefs.settings().sort_keys);
    set_tab_text(*tabs.active(), std::move(*content), now());
    push_toast(ToastKind::Success, texts.tr("desktop.history.restored"));
    services_.host->request_repaint();
}

void AppState::delete_history_record(std::int64_t id) {
    ensure_history_store();
    HistoryStore* store = history.store();
    if (!store) return;
    auto erased = store->erase(id);
    if (!erased) {
        push_toast(ToastKind::Error, texts.tr("desktop.history.loadFailed", {{"message", erased.error().display_text()}}));
        return;
    }
    push_toast(ToastKind::Success, texts.tr("desktop.history.deleted"));
    reload_history();
}

void AppState::clear_history() {
    history.clear_confirmation_open = false;
    ensure_history_store();
    HistoryStore* store = history.store();
    if (!store) return;
    auto cleared = store->clear();
    if (!cleared) {
        push_toast(ToastKind::Error, texts.tr("desktop.history.loadFailed", {{"message", cleared.error().display_text()}}));
        return;
    }
    push_toast(ToastKind::Success, texts.tr("desktop.messages.cleared"));
    reload_history();
}

}  // namespace tl::app
