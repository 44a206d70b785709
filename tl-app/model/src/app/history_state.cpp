#include "tl/app/app/history_state.hpp"

#include <algorithm>
#include <utility>

namespace tl::app {

using platform::HistoryRecord;

void HistoryState::start(const platform::UserDirs& dirs) {
    if (!thread_) thread_ = std::make_unique<HistoryThread>(dirs);
}

void HistoryState::add(std::string tool, std::string title, SharedText content, std::uint64_t max_records) {
    if (!thread_) return;
    open_attempted_ = true;
    thread_->add(std::move(tool), std::move(title), std::move(content), max_records);
}

void HistoryState::request_list(std::optional<std::string> query, std::uint64_t limit) {
    if (!thread_) return;
    open_attempted_ = true;
    limit = std::max<std::uint64_t>(limit, 1);
    // Entries on their way out are asked for too and dropped, so that the
    // list still holds `limit` rows where there are that many.
    list_ticket_ = thread_->list(std::move(query), limit + erasing_.size());
    list_limit_ = limit;
    listing_ = true;
}

void HistoryState::request_restore(PendingRestore restore, std::int64_t id) {
    if (!thread_) return;
    open_attempted_ = true;
    restore.ticket = thread_->read(id);
    restores_.push_back(std::move(restore));
}

void HistoryState::erase(std::int64_t id) {
    if (!thread_) return;
    open_attempted_ = true;
    thread_->erase(id);
    ++erasing_[id];
    std::erase_if(rows_, [id](const HistoryRecord& row) { return row.id == id; });
}

void HistoryState::clear() {
    if (!thread_) return;
    open_attempted_ = true;
    thread_->clear();
    ++clearing_;
    rows_.clear();
}

std::vector<HistoryOutcome> HistoryState::take_outcomes() {
    if (!thread_) return {};
    std::vector<HistoryOutcome> outcomes = thread_->take_outcomes();
    // In the order asked: a delete still counted when a list is applied
    // was asked for after that list was read.
    for (HistoryOutcome& outcome : outcomes) {
        switch (outcome.kind) {
            case HistoryTaskKind::Erase:
                if (--erasing_[outcome.id] == 0) erasing_.erase(outcome.id);
                break;
            case HistoryTaskKind::Clear: --clearing_; break;
            case HistoryTaskKind::List:
                if (!is_current_list(outcome)) break;
                listing_ = false;
                if (outcome.error) {
                    failure_ = outcome.error;
                    break;
                }
                std::erase_if(outcome.rows, [this](const HistoryRecord& row) { return hides(row.id); });
                if (outcome.rows.size() > list_limit_) outcome.rows.resize(list_limit_);
                rows_ = std::move(outcome.rows);
                failure_.reset();
                break;
            case HistoryTaskKind::Add:
            case HistoryTaskKind::Read: break;
        }
        if (outcome.kind == HistoryTaskKind::List) continue;
        // A store that cannot be opened, or whose database refuses an
        // entry, is the reason no row can be shown (a text file that cannot
        // be written is only that entry's trouble; deletes and clears list
        // again anyway). Once a request gets through again (the lock is
        // gone, the file mended) the failure shown is out of date: the rows
        // are listed again.
        const bool database_failed = outcome.kind == HistoryTaskKind::Add && outcome.error &&
                                     outcome.error->kind == platform::PlatformErrorKind::History;
        if (outcome.store_failed || database_failed) {
            failure_ = outcome.error;
        } else if (!outcome.error && failure_) {
            failure_.reset();
            relist_due_ = true;
        }
    }
    return outcomes;
}

bool HistoryState::take_relist_due() { return std::exchange(relist_due_, false); }

std::optional<PendingRestore> HistoryState::take_restore(std::uint64_t ticket) {
    auto it = std::find_if(restores_.begin(), restores_.end(),
                           [ticket](const PendingRestore& restore) { return restore.ticket == ticket; });
    if (it == restores_.end()) return std::nullopt;
    PendingRestore restore = std::move(*it);
    restores_.erase(it);
    return restore;
}

void HistoryState::wait_until_idle() {
    if (thread_) thread_->wait_until_idle();
}

}  // namespace tl::app
