// The history page's logic: when it loads on its own, the row texts with
// times in a fake zone, and the fixed order of its requests.
#include <gtest/gtest.h>

#include "app_fakes.hpp"
#include "tl/app/pages/history_page.hpp"

namespace tl::app {

using platform::HistoryRecord;

namespace {

class HistoryPage : public AppFixture {
protected:
    void SetUp() override { start(); }
    // Entries written by another handle on the same database, as a second
    // instance would; the application does not know of them.
    void store_entry(const std::string& tool, const std::string& title, const std::string& content) {
        auto store = platform::HistoryStore::open_default(dirs);
        ASSERT_TRUE(store);
        ASSERT_TRUE(store->add(tool, title, content, 10));
    }

    FakeSystemTime time;
};

TEST_F(HistoryPage, FirstShowLoadsOnceWhenNothingOpenedTheStore) {
    store_entry("parse", "one", "[1]");
    load_history_on_first_show(*app);
    settle();
    EXPECT_EQ(app->history.rows().size(), 1u);
    store_entry("parse", "two", "[2]");
    load_history_on_first_show(*app);
    settle();
    EXPECT_EQ(app->history.rows().size(), 1u);  // rows are loaded: no reload
}

TEST_F(HistoryPage, AnEmptyStoreIsNotAskedAgainEveryFrame) {
    load_history_on_first_show(*app);
    EXPECT_EQ(history_empty_text(*app), "");  // the list is on its way
    settle();
    EXPECT_TRUE(app->history.rows().empty());
    EXPECT_EQ(history_empty_text(*app), "No history yet");
    store_entry("parse", "later", "[1]");
    load_history_on_first_show(*app);
    settle();
    EXPECT_TRUE(app->history.rows().empty());
    app->reload_history();  // the query button
    settle();
    EXPECT_EQ(app->history.rows().size(), 1u);
}

TEST_F(HistoryPage, RecordingFirstLeavesTheRowsToTheQueryButton) {
    app->set_tab_input(tab(), "[1]");
    app->submit_format();  // records the input, which opens the store
    settle();
    load_history_on_first_show(*app);
    settle();
    EXPECT_TRUE(app->history.rows().empty());
    app->reload_history();
    settle();
    EXPECT_EQ(app->history.rows().size(), 1u);
}

TEST_F(HistoryPage, TimesInTheOffsetOfEachInstant) {
    constexpr std::int64_t kHour = 3600;
    const struct {
        std::int64_t created_at;
        std::optional<std::int64_t> offset;
        std::string_view text;
    } cases[] = {
        {0, 8 * kHour, "1970-01-01 08:00"},
        {0, std::nullopt, "1970-01-01 00:00"},  // no offset known: UTC
        {0, 86'400, "1970-01-01 00:00"},        // a day or more: UTC
        {0, -86'400, "1970-01-01 00:00"},
        {0, 86'399, "1970-01-01 23:59"},
        {1'700'000'059, 0, "2023-11-14 22:14"},  // no seconds shown
        {253'402'300'799, 0, "9999-12-31 23:59"},
        {253'402'300'799, 8 * kHour, "10000-01-01 07:59"},
        {253'402'300'800, 0, "\u2014"},
        {-377'705'116'800, 0, "-9999-01-01 00:00"},
        {-377'705'116'800, -kHour, "-10000-12-31 23:00"},
        {-377'705'116'801, 0, "\u2014"},
        {-61'995'768'900, 0, "0005-06-07 09:05"},
        {-62'311'388'100, 0, "-005-06-07 09:05"},  // the sign counts towards the four
    };
    for (const auto& c : cases) {
        time.offset = c.offset;
        EXPECT_EQ(history_time_text(c.created_at, time), c.text) << c.created_at;
    }
    // The offset is asked for the record's instant, not the present.
    time.offset_at = [](std::int64_t at) { return at < 1'000'000 ? 0 : 2 * kHour; };
    EXPECT_EQ(history_time_text(0, time), "1970-01-01 00:00");
    EXPECT_EQ(history_time_text(1'700'000'000, time), "2023-11-15 00:13");
}

TEST_F(HistoryPage, RowTexts) {
    const struct {
        std::string tool;
        std::int64_t byte_len;
        std::string tool_text, size;
    } cases[] = {
        {"editor", 1536, "Online Editor", "1.50 KB"},
        {"json5", 1023, "JSON5 Converter", "1023.00 B"},
        {"nonsense", -2048, "JSON Parse", "-2.00 KB"},  // unknown tools are parse
    };
    for (const auto& c : cases) {
        HistoryRecord record;
        record.tool = c.tool;
        record.byte_len = c.byte_len;
        const HistoryRowTexts texts = history_row_texts(*app, record, time);
        EXPECT_EQ(texts.tool, c.tool_text);
        EXPECT_EQ(texts.size, c.size);
        EXPECT_EQ(texts.time, "1970-01-01 00:00");
    }
}

TEST_F(HistoryPage, RestoreRunsBeforeDelete) {
    store_entry("parse", "first", "[1]");
    store_entry("minify", "second", "[2]");
    app->reload_history();
    settle();
    const auto rows = app->history.rows();
    ASSERT_EQ(rows.size(), 2u);
    const std::size_t tabs = app->tabs.all().size();
    run_history_row_requests(*app, HistoryRowRequests{rows[1], rows[0].id});
    settle();  // the text, then the delete's outcome
    EXPECT_EQ(app->tabs.all().size(), tabs + 1);
    EXPECT_EQ(tab().input.str(), "[1]");
    ASSERT_EQ(app->toasts.size(), 2u);
    EXPECT_EQ(app->toasts.items()[0].message, app->texts.tr("desktop.history.restored"));
    EXPECT_EQ(app->toasts.items()[1].message, app->texts.tr("desktop.history.deleted"));
    ASSERT_EQ(app->history.rows().size(), 1u);
    EXPECT_EQ(app->history.rows()[0].title, "first");

    // A row both restored and deleted: the restore still has its copy.
    run_history_row_requests(*app, HistoryRowRequests{app->history.rows()[0], app->history.rows()[0].id});
    EXPECT_TRUE(app->history.rows().empty());
    settle();
    EXPECT_EQ(tab().input.str(), "[1]");
    EXPECT_TRUE(app->history.rows().empty());
}

TEST_F(HistoryPage, ConfirmationCloseKeepsConfirmClears) {
    store_entry("parse", "one", "[1]");
    app->reload_history();
    settle();
    app->history.clear_confirmation_open = true;
    run_clear_confirmation(*app, ClearConfirmation{});
    EXPECT_TRUE(app->history.clear_confirmation_open);
    run_clear_confirmation(*app, ClearConfirmation{.closed = true});
    EXPECT_FALSE(app->history.clear_confirmation_open);
    EXPECT_EQ(app->history.rows().size(), 1u);

    app->history.clear_confirmation_open = true;
    run_clear_confirmation(*app, ClearConfirmation{.confirmed = true});
    EXPECT_FALSE(app->history.clear_confirmation_open);
    EXPECT_TRUE(app->history.rows().empty());
    settle();
    EXPECT_TRUE(app->history.rows().empty());
    EXPECT_EQ(last_toast(), app->texts.tr("desktop.messages.cleared"));
}

}  // namespace
}  // namespace tl::app
