// The history the application keeps: what manual jobs record, restoring,
// deleting and clearing entries, and a store that cannot open or is damaged.
#include <gtest/gtest.h>

#include <algorithm>

#include "app_fakes.hpp"
#include "tl/app/pages/history_page.hpp"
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
    settle();
    const auto& rows = app->history.rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].tool, "minify");
    EXPECT_EQ(rows[1].tool, "parse");
    EXPECT_EQ(rows[1].title, app->texts.tr("titles.editor"));
    EXPECT_EQ(rows[2].content, "");  // the rows come without their texts
    app->restore_history_record(rows[2]);
    settle();
    EXPECT_EQ(tab().input.str(), "[1]");

    app->history.query = "  [2 ";
    app->reload_history();
    settle();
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
    settle();
    EXPECT_TRUE(app->history.rows().empty());
    app->prefs.settings_mut().history.enabled = true;
    app->prefs.settings_mut().history.max_records = 0;
    app->submit_format();
    app->submit_format();
    settle();
    app->reload_history();
    settle();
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
    settle();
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
        // The tab opens when its text is there.
        EXPECT_EQ(app->tabs.all().size(), before);
        settle();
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
    settle();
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
    settle();
    ASSERT_EQ(app->history.rows().size(), 1u);
    HistoryRecord record = app->history.rows()[0];
    ASSERT_TRUE(record.blob_path);
    EXPECT_EQ(record.content, "");  // the list leaves the text file unread
    app->restore_history_record(record);
    settle();
    EXPECT_EQ(tab().input.str(), big);

    std::filesystem::remove(*record.blob_path);
    std::size_t tabs = app->tabs.all().size();
    app->restore_history_record(record);
    settle();
    EXPECT_EQ(app->tabs.all().size(), tabs);
    EXPECT_EQ(last_toast_kind(), ToastKind::Error);
    EXPECT_NE(last_toast(), app->texts.tr("desktop.history.restored"));
}

// A restored large entry comes with the line starts its view needs, found
// where its text was read: the frame that first shows it scans nothing.
TEST_F(AppFixture, ARestoredLargeEntryArrivesWithItsLineStarts) {
    start();
    std::string text = "[\r\n";
    while (text.size() <= kLargeTextBytes) text += "  \"\u00e9l\u00e9ment " + std::to_string(text.size()) + "\",\r\n";
    text += "  0\n]";
    {
        auto store = platform::HistoryStore::open_default(dirs);
        ASSERT_TRUE(store);
        ASSERT_TRUE(store->add("parse", "large", text, 10));
    }
    app->reload_history();
    settle();
    ASSERT_EQ(app->history.rows().size(), 1u);
    app->restore_history_record(app->history.rows()[0]);
    settle();
    ASSERT_EQ(tab().title, "large");
    ASSERT_EQ(tab().size_mode, TextSizeMode::Large);
    EXPECT_EQ(tab().input.str(), text);
    ASSERT_EQ(tab().input_lines.version, tab().generation);
    LineIndex scanned;
    const auto expected = line_start_index(scanned, text, 1);
    EXPECT_TRUE(std::ranges::equal(tab().input_lines.starts, expected));
    EXPECT_EQ(tab().input_lines.longest_line, scanned.longest_line);
}

// A damaged database is the failure the page shows, whether the page or a
// recorded input met it first, and it is tried again at each request: once
// it is mended the next input is recorded and listed.
TEST_F(AppFixture, ADamagedStoreIsShownAndTriedAgain) {
    namespace fs = std::filesystem;
    start();
    const fs::path database = platform::history_db_file(dirs);
    struct Case {
        const char* name;
        std::function<void()> damage;
        const char* message;
    };
    const Case cases[] = {
        {"random bytes", [&] { fs::copy_file(write_file("db", std::string(8192, 'Z')), database); }, "not a database"},
        {"half a file",
         [&] {
             {
                 auto store = platform::HistoryStore::open_default(dirs);
                 ASSERT_TRUE(store);
                 for (int i = 0; i < 200; ++i) ASSERT_TRUE(store->add("parse", "x", std::string(3000, 'y'), 500));
                 ASSERT_TRUE(store->checkpoint());
             }
             fs::resize_file(database, fs::file_size(database) / 2);
             fs::remove(database.string() + "-wal");
             fs::remove(database.string() + "-shm");
         },
         "malformed"},
        {"a folder", [&] { fs::create_directories(database); }, "unable to open"},
    };
    for (bool page_first : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (page_first ? ", page first" : ", format first"));
            app.reset();
            fs::remove_all(database.parent_path());
            fs::create_directories(database.parent_path());
            c.damage();
            start();
            if (page_first) {
                load_history_on_first_show(*app);
                settle();
                EXPECT_EQ(last_toast_kind(), ToastKind::Error);
            } else {
                app->set_tab_input(tab(), "[1]");
                app->submit_format();
                settle();
                EXPECT_TRUE(app->toasts.empty());  // recording is never shown
                load_history_on_first_show(*app);  // the store was tried: no list
                settle();
            }
            EXPECT_TRUE(app->history.rows().empty());
            const std::string shown = history_empty_text(*app);
            EXPECT_EQ(shown.rfind("Failed to load history: ", 0), 0u) << shown;
            EXPECT_NE(shown.find(c.message), std::string::npos) << shown;

            // Mended: the next input is recorded and the rows are listed
            // again without asking.
            app->history.wait_until_idle();
            fs::remove_all(database.parent_path());
            app->set_tab_input(tab(), "[2]");
            app->submit_format();
            settle();
            ASSERT_EQ(app->history.rows().size(), 1u);
            EXPECT_EQ(app->history.rows()[0].byte_len, 3);
            EXPECT_FALSE(app->history.failure());
        }
    }
}

// A process killed between writing a large entry's text file and adding its
// row leaves a file no row names; the next start removes it.
TEST_F(AppFixture, TextFilesNoEntryNamesGoAtStart) {
    namespace fs = std::filesystem;
    start();
    app->set_tab_input(tab(), "[\"" + std::string(300'000, 'x') + "\"]");
    app->submit_minify();
    settle();
    app.reset();
    const fs::path folder = platform::history_blob_dir(dirs);
    ASSERT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
    const std::string named = fs::directory_iterator(folder)->path().filename().string();
    write_file("cut", std::string(285'781, 'z'));
    const std::string cut = "minify-" + std::to_string(::getpid()) + "-1.txt";
    fs::copy_file(home.path() / "files/cut", folder / cut);

    start();
    app->history.wait_until_idle();
    EXPECT_FALSE(fs::exists(folder / cut));
    EXPECT_TRUE(fs::exists(folder / named));
}

}  // namespace
}  // namespace tl::app
