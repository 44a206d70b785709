#include "tl/app/app/history_state.hpp"

#include <algorithm>

namespace tl::app {

using platform::HistoryRecord;
using platform::HistoryStore;
using platform::PlatformError;
using platform::UserDirs;

std::optional<PlatformError> HistoryState::open_store(const UserDirs& dirs) {
    if (reader_ || open_attempted_) return std::nullopt;
    open_attempted_ = true;
    auto reader = HistoryStore::open_default(dirs);
    if (!reader) return reader.error();
    reader_ = std::make_unique<HistoryStore>(std::move(*reader));
    writer_ = std::make_unique<HistoryWriter>(dirs);
    return std::nullopt;
}

Result<std::vector<HistoryRecord>, PlatformError> HistoryState::list(std::optional<std::string_view> query,
                                                                     std::uint64_t limit) {
    const HistoryWriter::Pending pending = writer_->pending();
    if (pending.clearing()) return std::vector<HistoryRecord>();
    limit = std::max<std::uint64_t>(limit, 1);
    // Entries on their way out are asked for too and dropped, so that the
    // list still holds `limit` rows where there are that many.
    auto rows = reader_->list(query, limit + pending.erasing());
    if (!rows) return rows;
    std::erase_if(*rows, [&](const HistoryRecord& row) { return pending.hides(row.id); });
    if (rows->size() > limit) rows->resize(limit);
    return rows;
}

Result<std::string, PlatformError> HistoryState::content(std::int64_t id) {
    const HistoryWriter::Pending pending = writer_->pending();
    if (pending.hides(id)) return fail(PlatformError::history("the entry no longer exists"));
    return reader_->content(id);
}

void HistoryState::add(std::string tool, std::string title, SharedText content, std::uint64_t max_records) {
    writer_->add(std::move(tool), std::move(title), std::move(content), max_records);
}

void HistoryState::erase(std::int64_t id) {
    writer_->erase(id);
    std::erase_if(rows_, [id](const HistoryRecord& row) { return row.id == id; });
}

void HistoryState::clear() {
    writer_->clear();
    rows_.clear();
}

std::vector<HistoryWriteDone> HistoryState::take_done() {
    return writer_ ? writer_->take_done() : std::vector<HistoryWriteDone>();
}

void HistoryState::wait_until_idle() {
    if (writer_) writer_->wait_until_idle();
}

}  // namespace tl::app
