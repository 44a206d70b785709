// The history's requests run off the interface thread on a real database:
// the rows agree with a write at once, its outcome (toast, rows listed
// again) comes with a later frame, another program's lock holds no frame,
// and closing the program with writes on their way leaves every entry
// whole and the database sound.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <functional>

#include "app_fakes.hpp"
#include "tl/app/pages/history_page.hpp"
#include "tl/base/log.hpp"
#include "tl/platform/dirs.hpp"

namespace tl::app {

using platform::HistoryRecord;

namespace {

// Another process holding the database's write lock: the writer waits for it.
class WriteLock {
public:
    explicit WriteLock(const std::filesystem::path& database) {
        EXPECT_EQ(sqlite3_open(database.c_str(), &db_), SQLITE_OK);
        sqlite3_busy_timeout(db_, 5000);
        EXPECT_EQ(sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ~WriteLock() { release(); }
    void release() {
        if (!db_) return;
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
        db_ = nullptr;
    }

private:
    sqlite3* db_ = nullptr;
};

// Another process that took the database for itself (exclusive locking
// mode and one write): nobody else may read or write it.
class ExclusiveLock {
public:
    explicit ExclusiveLock(const std::filesystem::path& database) {
        EXPECT_EQ(sqlite3_open(database.c_str(), &db_), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(
                      db_, "PRAGMA locking_mode = EXCLUSIVE; BEGIN IMMEDIATE; DELETE FROM history WHERE id < 0; COMMIT",
                      nullptr, nullptr, nullptr),
                  SQLITE_OK);
    }
    ~ExclusiveLock() { release(); }
    void release() {
        if (db_) sqlite3_close(db_);
        db_ = nullptr;
    }

private:
    sqlite3* db_ = nullptr;
};

std::string exec_text(const std::filesystem::path& database, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(database.c_str(), &db);
    sqlite3_busy_timeout(db, 5000);  // the writer may be writing
    sqlite3_stmt* stmt = nullptr;
    std::string out;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW) {
        out = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return out;
}

class HistoryWrites : public AppFixture {
protected:
    void SetUp() override { start(); }
    // Entries written by another handle, as a second instance would.
    std::vector<std::int64_t> store_entries(int count) {
        std::vector<std::int64_t> ids;
        auto store = platform::HistoryStore::open_default(dirs);
        EXPECT_TRUE(store);
        for (int i = 0; i < count; ++i) {
            auto id = store->add("parse", "entry " + std::to_string(i), "[" + std::to_string(i) + "]", 10);
            EXPECT_TRUE(id);
            ids.push_back(*id);
        }
        return ids;
    }
    std::filesystem::path database() const { return platform::history_db_file(dirs); }
    std::vector<std::string> titles() const {
        std::vector<std::string> out;
        for (const auto& row : app->history.rows()) out.push_back(row.title);
        return out;
    }
    // Runs frames until `done` holds (at most `millis` of real time).
    bool pump_until(const std::function<bool()>& done, int millis = 10'000) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(millis);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            app->frame_logic();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    bool has_toast(const std::string& text) const {
        for (const auto& toast : app->toasts.items()) {
            if (toast.message == text) return true;
        }
        return false;
    }
};

TEST_F(HistoryWrites, RowsFollowAWriteAtOnceItsOutcomeLater) {
    const auto ids = store_entries(3);
    app->reload_history();
    settle();
    ASSERT_EQ(app->history.rows().size(), 3u);
    WriteLock lock(database());

    // A list read before a delete is applied after it was asked for: it
    // does not bring the entry back.
    app->reload_history();
    app->delete_history_record(ids[1]);
    using Titles = std::vector<std::string>;
    EXPECT_EQ(titles(), (Titles{"entry 2", "entry 0"}));
    EXPECT_TRUE(app->history.busy());
    EXPECT_EQ(app->next_wakeup(), clock.now() + Millis(30));  // frames come for the outcome
    ASSERT_TRUE(pump_until([&] { return !app->history.listing(); }));
    EXPECT_EQ(titles(), (Titles{"entry 2", "entry 0"}));
    EXPECT_TRUE(app->toasts.empty());
    // A restore meanwhile does not find what is on its way out.
    const std::size_t tabs = app->tabs.all().size();
    HistoryRecord deleted;
    deleted.id = ids[1];
    app->restore_history_record(deleted);

    lock.release();
    settle();
    EXPECT_EQ(app->tabs.all().size(), tabs);
    EXPECT_TRUE(has_toast(app->texts.tr("desktop.history.deleted")));
    EXPECT_EQ(last_toast_kind(), ToastKind::Error);
    EXPECT_EQ(titles(), (Titles{"entry 2", "entry 0"}));
    EXPECT_FALSE(app->history.busy());
    EXPECT_EQ(app->next_wakeup(), std::nullopt);

    // A clear empties the list at once; an input recorded after it stays.
    WriteLock again(database());
    app->clear_history();
    EXPECT_TRUE(app->history.rows().empty());
    app->set_tab_input(tab(), "[9]");
    app->submit_format();
    again.release();
    settle();
    EXPECT_TRUE(has_toast(app->texts.tr("desktop.messages.cleared")));
    app->reload_history();
    settle();
    ASSERT_EQ(app->history.rows().size(), 1u);
    EXPECT_EQ(app->history.rows()[0].byte_len, 3);
}

// Another program holding the database locked: no request waits in a
// frame. The page shows why it has no rows, the store is tried again at the
// next request, and the first input after the lock is gone is recorded and
// brings the rows.
TEST_F(HistoryWrites, AnExclusiveLockHoldsNoFrame) {
    store_entries(2);
    app.reset();
    ExclusiveLock lock(database());
    start();
    app->set_tab_input(tab(), "[4]");
    app->submit_format();
    ASSERT_TRUE(pump_until([&] { return app->jobs.in_flight() == 0 && !app->tabs.any_running(); }));
    // The format is done; its recording waits on the history thread, and
    // frames keep coming for its outcome.
    EXPECT_TRUE(app->history.busy());
    EXPECT_EQ(app->next_wakeup(), clock.now() + Millis(30));
    app->reload_history();
    // Asked, not waited for: the page shows nothing while the list is on
    // its way.
    EXPECT_TRUE(app->history.listing());
    EXPECT_TRUE(app->history.busy());
    EXPECT_EQ(history_empty_text(*app), "");
    ASSERT_TRUE(pump_until([&] { return !app->history.listing(); }, 60'000));
    const std::string shown = history_empty_text(*app);
    EXPECT_EQ(shown.rfind("Failed to load history: ", 0), 0u) << shown;
    EXPECT_NE(shown.find("locked"), std::string::npos) << shown;
    EXPECT_EQ(last_toast_kind(), ToastKind::Error);

    lock.release();
    app->set_tab_input(tab(), "[5]");
    app->submit_format();
    settle();
    EXPECT_EQ(titles(), (std::vector<std::string>{app->texts.tr("titles.parse"), "entry 1", "entry 0"}));
    EXPECT_FALSE(app->history.failure());
}

// A write another program holds open: the rows of a database in
// write-ahead-log mode are read meanwhile. One in rollback-journal mode
// cannot be switched to that mode then: the page shows why, and the rows
// come once the write is through.
TEST_F(HistoryWrites, AWriteAnotherProgramHoldsOpen) {
    using Titles = std::vector<std::string>;
    for (const char* journal : {"WAL", "DELETE"}) {
        SCOPED_TRACE(journal);
        app.reset();
        std::filesystem::remove_all(database().parent_path());
        store_entries(2);
        exec_text(database(), (std::string("PRAGMA journal_mode = ") + journal).c_str());
        WriteLock lock(database());
        start();
        load_history_on_first_show(*app);
        ASSERT_TRUE(pump_until([&] { return !app->history.listing(); }));
        const bool readable = std::string(journal) == "WAL";
        EXPECT_EQ(titles(), (readable ? Titles{"entry 1", "entry 0"} : Titles{}));
        EXPECT_EQ(app->history.failure().has_value(), !readable);
        if (!readable) {
            const std::string shown = history_empty_text(*app);
            EXPECT_NE(shown.find("database is locked"), std::string::npos) << shown;
        }
        lock.release();
        app->reload_history();
        settle();
        EXPECT_EQ(titles(), (Titles{"entry 1", "entry 0"}));
    }
}

TEST_F(HistoryWrites, AFailedDeleteBringsTheRowBack) {
    const auto ids = store_entries(2);
    app->reload_history();
    settle();
    exec_text(database(), "CREATE TRIGGER refuse BEFORE DELETE ON history BEGIN SELECT RAISE(ABORT, 'refused'); END");
    app->delete_history_record(ids[0]);
    EXPECT_EQ(app->history.rows().size(), 1u);
    settle();
    EXPECT_EQ(last_toast_kind(), ToastKind::Error);
    EXPECT_NE(last_toast().find("refused"), std::string::npos) << last_toast();
    EXPECT_EQ(app->history.rows().size(), 2u);
}

// The space a clear frees is given back and the log emptied: both files
// shrink without another write, also when the program closes right after.
TEST_F(HistoryWrites, AClearGivesItsSpaceBack) {
    for (bool closing : {false, true}) {
        SCOPED_TRACE(closing);
        if (!app) start();
        app->set_tab_input(tab(), "[\"" + std::string(200'000, 'x') + "\"]");
        for (int i = 0; i < 15; ++i) app->submit_minify();
        settle();
        ASSERT_GT(std::filesystem::file_size(database()), 2'500'000u);
        app->clear_history();
        if (closing) {
            app.reset();
        } else {
            settle();
            app->history.wait_until_idle();
            EXPECT_EQ(std::filesystem::file_size(database().string() + "-wal"), 0u);
        }
        EXPECT_LT(std::filesystem::file_size(database()), 100'000u);
    }
}

TEST_F(HistoryWrites, ClosingWithWritesOnTheirWay) {
    const auto ids = store_entries(3);
    app->reload_history();
    {
        // Writes that cannot finish are given up within a bounded time,
        // rolled back or never begun, with a warning.
        WriteLock lock(database());
        app->delete_history_record(ids[0]);
        app->clear_history();
        tl::log::Config config;
        config.filter = *tl::log::parse_filter("warn");
        config.color = false;
        tl::log::init(config);
        testing::internal::CaptureStdout();
        app.reset();
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_NE(log.find("历史记录写入失败"), std::string::npos) << log;
    }
    EXPECT_EQ(exec_text(database(), "PRAGMA integrity_check"), "ok");
    EXPECT_EQ(exec_text(database(), "SELECT count(*) FROM history"), "3");

    // Writes that can finish are finished before the program ends.
    start();
    app->reload_history();
    app->delete_history_record(ids[0]);
    app->clear_history();
    app.reset();
    EXPECT_EQ(exec_text(database(), "PRAGMA integrity_check"), "ok");
    EXPECT_EQ(exec_text(database(), "SELECT count(*) FROM history"), "0");
}

}  // namespace
}  // namespace tl::app
