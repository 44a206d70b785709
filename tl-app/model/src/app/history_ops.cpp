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
    if (history_store_ || history_open_attempted_) return;
    history_open_attempted_ = true;
    auto store = HistoryStore::open_default(dirs_);
    if (store) {
        history_store_ = std::make_unique<HistoryStore>(std::move(*store));
    } else {
        push_toast(ToastKind::Error, tr("desktop.history.loadFailed", {{"message", store.error().display_text()}}));
    }
}

void AppState::record_history(std::string_view tool_key) {
    const Tab* tab = active_tab();
    if (!tab || tab->input.empty() || !settings_.history.enabled) return;
    if (!history_store_ && !history_open_attempted_) {
        history_open_attempted_ = true;
        auto store = HistoryStore::open_default(dirs_);
        if (store) {
            history_store_ = std::make_unique<HistoryStore>(std::move(*store));
        } else {
            TL_LOG(Warn, "tl_app::state", "历史记录库打开失败", {{"error", store.error().display_text()}});
        }
    }
    if (!history_store_) return;
    auto added = history_store_->add(tool_key, tab->title, tab->input.str(), history_limit(settings_));
    if (!added) TL_LOG(Warn, "tl_app::state", "历史记录写入失败", {{"error", added.error().display_text()}});
}

void AppState::reload_history() {
    ensure_history_store();
    if (!history_store_) return;
    std::string query = trim_text(history_query);
    std::optional<std::string_view> filter;
    if (!query.empty()) filter = query;
    auto rows = history_store_->list(filter, history_limit(settings_));
    if (rows) {
        history_rows_ = std::move(*rows);
    } else {
        push_toast(ToastKind::Error, tr("desktop.history.loadFailed", {{"message", rows.error().display_text()}}));
    }
}

void AppState::restore_history_record(const HistoryRecord& record) {
    // The rows come without their texts: the entry's text is read now, from
    // the database or its own file, and a text that can no longer be read is
    // reported instead of restoring nothing.
    ensure_history_store();
    if (!history_store_) return;
    auto content = history_store_->content(record.id);
    if (!content) {
        push_toast(ToastKind::Error, tr("desktop.history.loadFailed", {{"message", content.error().display_text()}}));
        return;
    }
    ToolKind tool = tool_kind_from_key(record.tool);
    std::string title = is_blank(record.title) ? tool_title(tool) : record.title;
    open_tab(tool, std::move(title), opening_indent(), settings_.sort_keys);
    set_tab_text(tabs_.back(), std::move(*content), now());
    push_toast(ToastKind::Success, tr("desktop.history.restored"));
    services_.host->request_repaint();
}

void AppState::delete_history_record(std::int64_t id) {
    ensure_history_store();
    if (!history_store_) return;
    auto erased = history_store_->erase(id);
    if (!erased) {
        push_toast(ToastKind::Error, tr("desktop.history.loadFailed", {{"message", erased.error().display_text()}}));
        return;
    }
    push_toast(ToastKind::Success, tr("desktop.history.deleted"));
    reload_history();
}

void AppState::clear_history() {
    clear_confirmation_open = false;
    ensure_history_store();
    if (!history_store_) return;
    auto cleared = history_store_->clear();
    if (!cleared) {
        push_toast(ToastKind::Error, tr("desktop.history.loadFailed", {{"message", cleared.error().display_text()}}));
        return;
    }
    push_toast(ToastKind::Success, tr("desktop.messages.cleared"));
    reload_history();
}

}  // namespace tl::app
