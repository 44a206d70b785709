/*
 * Keeps prepared statements in a vector ordered by last use, with the least recent at the front. A
 * hit is moved to the back. A miss is prepared with the persistent flag, and the front entry is
 * finalised once the cache is full.
 */
#include "statement_cache.hpp"

namespace tl::platform::detail {

sqlite3_stmt* StatementCache::prepare(sqlite3* db, std::string_view sql) {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].sql != sql) continue;
        // A hit moves to the back, e.g. entries A,B,C become B,C,A after a hit on A.
        Entry found = std::move(entries_[i]);
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
        entries_.push_back(std::move(found));
        return entries_.back().stmt;
    }
    // On failure nothing is cached, and the caller reads the error from the connection.
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) !=
        SQLITE_OK)
        return nullptr;
    // With a capacity of zero the empty check lets the first statement in, so at most one is held.
    if (entries_.size() >= capacity_ && !entries_.empty()) {
        sqlite3_finalize(entries_.front().stmt);
        entries_.erase(entries_.begin());
    }
    entries_.push_back(Entry{std::string(sql), stmt});
    return stmt;
}

void StatementCache::clear() {
    for (auto& entry : entries_) sqlite3_finalize(entry.stmt);
    entries_.clear();
}

}  // namespace tl::platform::detail
