// Prepared statements kept on the connection for reuse, keyed by their SQL
// text, at most `capacity` of them (the least recently used is finalised).
#pragma once

#include <sqlite3.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tl::platform::detail {

class StatementCache;

// A statement borrowed from the cache; reset and unbound when it goes back.
class CachedStatement {
public:
    explicit CachedStatement(sqlite3_stmt* stmt) : stmt_(stmt) {}
    CachedStatement(const CachedStatement&) = delete;
    CachedStatement& operator=(const CachedStatement&) = delete;
    ~CachedStatement() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_;
};

class StatementCache {
public:
    explicit StatementCache(std::size_t capacity) : capacity_(capacity) {}
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;
    ~StatementCache() { clear(); }

    // The prepared statement for `sql`, or nullptr (with the connection's
    // error set) when it cannot be prepared.
    sqlite3_stmt* prepare(sqlite3* db, std::string_view sql);
    void clear();

private:
    struct Entry {
        std::string sql;
        sqlite3_stmt* stmt;
    };
    std::size_t capacity_;
    std::vector<Entry> entries_;  // most recently used last
};

}  // namespace tl::platform::detail
