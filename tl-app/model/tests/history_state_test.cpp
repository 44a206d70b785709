// The history the application keeps: what manual jobs record, restoring,
// deleting and clearing entries, and a store that cannot open.
#include <gtest/gtest.h>

#include "app_fakes.hpp"
#include "tl/platform/history.hpp"

namespace tl::app {
namespace {

using platform::HistoryRecord;
using platform::Settings;

TEST_F(AppFixture, ManualJobsRecordTheInput) {
    start();
    app->set_tab_input(tab(), "[1]");
    app->submit_format();
    app->open_tool(ToolKind::Editor);
    app->set_tab_input(tab(), "[2]");
    app->submit_format();  // recorded under "parse" whatever the tool
    app->submit_minify();
    settle();
    app->reload_history();
    const auto& rows = app->history.rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].tool, "minify");
    EXPECT_EQ(rows[1].tool, "parse");
    EXPECT_EQ(rows[1].title, app->texts.tr("titles.editor"));
    EXPECT_EQ(rows[2].content, "");  // the rows come without their texts
    app->restore_history_record(rows[2]);
    EXPECT_EQ(tab().input.str(), "[1]");

    app->history.query = "  [2 ";
    app->reload_history();
    EXPECT_EQ(app->history.rows().size(), 2u);
}

TEST_F(AppFixture, DisabledHistoryAndTheOneEntryMinimum) {
    Settings settings;
    settings.history.enabled = false;
    start(settings);
    app->set_tab_input(tab(), "[1]");
    app->submit_format();
    settle();
    app->reload_history();
    EXPECT_TRUE(app->history.rows().empty());
    app->prefs.settings_mut().history.enabled = true;
    app->prefs.settings_mut().history.max_records = 0;
    app->submit_format();
    app->submit_format();
    settle();
    app->reload_history();
    EXPECT_EQ(app->history.rows().size(), 1u);
}

TEST_F(AppFixture, RestoreDeleteAndClear) {
    start();
    auto store = platform::HistoryStore::open_default(dirs);
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->add("editor", "notes", "[1]", 10));
    ASSERT_TRUE(store->add("diff", " \u3000\u00a0", "[2]", 10));  // blank in any script
    ASSERT_TRUE(store->add("nonsense", "x", "[3]", 10));
    app->reload_history();
    auto rows = app->history.rows();
    ASSERT_EQ(rows.size(), 3u);

    struct Case {
        std::size_t row;
        ToolKind tool;
        std::string title;
        std::string content;
    };
    for (const Case& c :
         {Case{2, ToolKind::Editor, "notes", "[1]"}, Case{1, ToolKind::Diff, app->texts.tr("titles.diff"), "[2]"},
          Case{0, ToolKind::Parse, "x", "[3]"}}) {
        std::size_t before = app->tabs.all().size();
        app->restore_history_record(rows[c.row]);
        EXPECT_EQ(app->tabs.all().size(), before + 1);
        EXPECT_EQ(tab().tool, c.tool);
        EXPECT_EQ(tab().title, c.title);
        EXPECT_EQ(tab().input.str(), c.content);
        EXPECT_TRUE(tab().changed);
        EXPECT_FALSE(tab().file_path);
        EXPECT_EQ(last_toast(), app->texts.tr("desktop.history.restored"));
    }

    app->delete_history_record(rows[0].id);
    EXPECT_EQ(app->history.rows().size(), 2u);
    settle();
    EXPECT_EQ(last_toast(), app->texts.tr("desktop.history.deleted"));
    EXPECT_EQ(app->history.rows().size(), 2u);
    // A row deleted since it was listed has no text to restore.
    const std::size_t tabs = app->tabs.all().size();
    app->restore_history_record(rows[0]);
    EXPECT_EQ(app->tabs.all().size(), tabs);
    EXPECT_EQ(last_toast_kind(), ToastKind::Error);
    app->history.clear_confirmation_open = true;
    app->clear_history();
    EXPECT_FALSE(app->history.clear_confirmation_open);
    settle();
    EXPECT_EQ(last_toast(), app->texts.tr("desktop.messages.cleared"));
    EXPECT_TRUE(app->history.rows().empty());
}

TEST_F(AppFixture, RestoringALostLargeEntryReportsAnError) {
    start();
    std::string big = "[\"" + std::string(300'000, 'x') + "\"]";
    app->set_tab_input(tab(), big);
    app->submit_minify();
    settle();
    app->reload_history();
    ASSERT_EQ(app->history.rows().size(), 1u);
    HistoryRecord record = app->history.rows()[0];
    ASSERT_TRUE(record.blob_path);
    EXPECT_EQ(record.content, "");  // the list leaves the text file unread
    app->restore_history_record(record);
    EXPECT_EQ(tab().input.str(), big);

    std::filesystem::remove(*record.blob_path);
    std::size_t tabs = app->tabs.all().size();
    app->restore_history_record(record);
    EXPECT_EQ(app->tabs.all().size(), tabs);
    EXPECT_EQ(last_toast_kind(), ToastKind::Error);
    EXPECT_NE(last_toast(), app->texts.tr("desktop.history.restored"));
}

TEST_F(AppFixture, AHistoryStoreThatCannotOpenIsTriedOnce) {
    start();
    // A file where the data folder should be makes the database unopenable.
    std::filesystem::create_directories(dirs.data_dir.parent_path());
    write_file("x", "");
    std::filesystem::copy_file(home.path() / "files" / "x", dirs.data_dir);
    app->set_tab_input(tab(), "[1]");
    app->submit_format();  // logs, no toast
    settle();
    std::size_t toasts = app->toasts.size();
    app->reload_history();
    EXPECT_EQ(app->toasts.size(), toasts);  // not tried again: no toast
    EXPECT_FALSE(app->history.store_open());
    EXPECT_TRUE(app->history.rows().empty());
}

}  // namespace
}  // namespace tl::app
