// The history page: loading at the first showing, the row texts (user text
// as typed, times in a fake zone), and its buttons and confirmation window,
// each applied after the part of the page that holds it.
#include <sqlite3.h>

#include "page_harness.hpp"
#include "pages/history/history_page.hpp"
#include "theme/icons.hpp"
#include "widgets/fitted_label.hpp"

namespace tl::app {
namespace {

using theme::Icon;
using theme::icon_label_text;

class HistoryPage : public PageTest {
protected:
    void SetUp() override {
        PageTest::SetUp();
        app->open_tool(ToolKind::History);
        time.offset = 8 * 3600;
    }
    // An entry written behind the application's back, created at `created_at`.
    std::int64_t store_entry(const std::string& tool, const std::string& title, const std::string& content,
                             std::int64_t created_at) {
        auto store = platform::HistoryStore::open_default(dirs);
        EXPECT_TRUE(store);
        auto id = store->add(tool, title, content, 10);
        EXPECT_TRUE(id);
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open(platform::history_db_file(dirs).c_str(), &db), SQLITE_OK);
        sqlite3_busy_timeout(db, 5000);  // the history thread may be opening the store meanwhile
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "UPDATE history SET created_at = ?1 WHERE id = ?2", -1, &stmt, nullptr);
        sqlite3_bind_int64(stmt, 1, created_at);
        sqlite3_bind_int64(stmt, 2, *id);
        EXPECT_EQ(sqlite3_step(stmt), SQLITE_DONE);
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return *id;
    }
    ImGuiID page_id(std::string_view label) const { return (IdPath(page_window()) / label).id(); }
    // A button of a row of the table.
    void click_row(std::int64_t record, Icon icon, std::string_view key) {
        ImGuiTable* table = ImGui::TableFindByID(page_id("tl-history-table"));
        ASSERT_TRUE(table);
        click(table->InnerWindow,
              (IdPath(table->ID) / std::to_string(record) / icon_label_text(icon, app->texts.tr(key))).id(), draw);
    }
    ImGuiWindow* confirmation() const { return ImGui::FindWindowByName("Clear all"); }

    FakeSystemTime time;
    Draw draw = [this](AppState& a, widgets::UiContext& ui) { pages::history_page_ui(a, ui, time); };
};

TEST_F(HistoryPage, FirstShowingListsTheRows) {
    store_entry("editor", "50% ##x", "[1]", 0);
    store_entry("nonsense", "", "[12]", 253'402'300'800);
    frame(draw);
    EXPECT_FALSE(shows("No history yet"));  // the rows are on their way
    settle();
    frame(draw);
    ASSERT_EQ(app->history.rows().size(), 2u);
    for (const char* text :
         {"History", "Online Editor", "50% ##x", "1970-01-01 08:00", "3.00 B", "JSON Parse", "\u2014", "4.00 B"}) {
        EXPECT_TRUE(shows(text)) << text << " in\n" << drawn;
    }
    EXPECT_TRUE(shows(icon_label_text(Icon::Restore, "Restore")));
    EXPECT_TRUE(shows(icon_label_text(Icon::Delete, "Delete")));
    EXPECT_FALSE(shows("No history yet"));
}

TEST_F(HistoryPage, RecordingFirstLeavesTheListToTheQueryButton) {
    app->open_tool(ToolKind::Parse);
    app->set_tab_input(tab(), "[1]");
    app->submit_format();  // records the input, opening the store
    settle();
    app->open_tool(ToolKind::History);
    frame(draw);
    frame(draw);
    EXPECT_TRUE(shows("No history yet"));
    // Typing a search text does not search.
    app->history.query = "1";
    frame(draw);
    EXPECT_TRUE(shows("No history yet"));
    click(page_window(), page_id(icon_label_text(Icon::Query, "Query")), draw);
    settle();
    EXPECT_EQ(app->history.rows().size(), 1u);
    frame(draw);
    EXPECT_TRUE(shows("JSON Parse"));
}

TEST_F(HistoryPage, RestoreAndDeleteRows) {
    const auto first = store_entry("json5", "first", "{a:1}", 0);
    const auto second = store_entry("parse", "second", "[2]", 0);
    frame(draw);
    settle();
    frame(draw);
    const std::size_t tabs = app->tabs.all().size();
    click_row(first, Icon::Restore, "actions.restore");
    settle();  // the tab opens when its text is there
    EXPECT_EQ(app->tabs.all().size(), tabs + 1);
    EXPECT_EQ(tab().tool, ToolKind::Json5);
    EXPECT_EQ(tab().input.str(), "{a:1}");
    EXPECT_EQ(app->history.rows().size(), 2u);  // restoring does not reload

    app->open_tool(ToolKind::History);
    frame(draw);
    click_row(second, Icon::Delete, "actions.delete");
    ASSERT_EQ(app->history.rows().size(), 1u);  // at once
    EXPECT_EQ(app->history.rows()[0].id, first);
    settle();
    EXPECT_EQ(last_toast(), app->texts.tr("desktop.history.deleted"));
    EXPECT_EQ(app->history.rows().size(), 1u);
}

TEST_F(HistoryPage, ClearAllAsksFirst) {
    store_entry("parse", "kept", "[1]", 0);
    frame(draw);
    settle();
    frame(draw);
    const ImGuiID clear_all = page_id(icon_label_text(Icon::ClearAll, "Clear all"));

    // Closed by its button, then by its close control: nothing is cleared.
    click(page_window(), clear_all, draw);
    EXPECT_TRUE(app->history.clear_confirmation_open);
    ASSERT_TRUE(confirmation());
    click(confirmation(), (IdPath(confirmation()) / icon_label_text(Icon::Close, "Close")).id(), draw);
    EXPECT_FALSE(app->history.clear_confirmation_open);
    click(page_window(), clear_all, draw);
    click(confirmation(), (IdPath(confirmation()) / "#CLOSE").id(), draw);
    EXPECT_FALSE(app->history.clear_confirmation_open);
    EXPECT_EQ(app->history.rows().size(), 1u);

    click(page_window(), clear_all, draw);
    click(confirmation(), (IdPath(confirmation()) / app->texts.tr("desktop.history.confirm")).id(), draw);
    EXPECT_FALSE(app->history.clear_confirmation_open);
    EXPECT_TRUE(app->history.rows().empty());
    settle();
    EXPECT_EQ(last_toast(), app->texts.tr("desktop.messages.cleared"));
    frame(draw);
    EXPECT_TRUE(shows("No history yet"));
}

// A narrow page takes its room from the title first, then from the tool
// column, both cut with "…", so that the row's buttons stay in the window;
// only a page too narrow for even that scrolls sideways.
TEST_F(HistoryPage, NarrowPagesCutTheTitleFirst) {
    const std::string title = "quarterly-report-" + std::string(40, 'x');
    const auto id = store_entry("convert", title, "[1]", 0);
    const struct {
        float width;
        bool title_cut, tool_cut, sideways;
    } cases[] = {
        {1200, false, false, false},
        {700, true, false, false},
        {620, true, true, false},
        {400, true, true, true},  // narrower than any window can make the page
    };
    float title_width = 0.0f;
    float tool_width = 0.0f;
    frame([&](AppState&, widgets::UiContext&) {
        title_width = widgets::fitted_text_width(title, theme::TextStyle::Body);
        tool_width = widgets::fitted_text_width("Format Converter", theme::TextStyle::Monospace);
    });
    frame(draw);
    settle();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        ImGui::GetIO().DisplaySize = ImVec2(c.width, 600);
        frame(draw);
        frame(draw);
        ImGuiTable* table = ImGui::TableFindByID(page_id("tl-history-table"));
        ASSERT_TRUE(table);
        // A column narrower than its text shows it cut.
        EXPECT_EQ(table->Columns[1].WidthGiven < title_width, c.title_cut);
        EXPECT_EQ(table->Columns[0].WidthGiven < tool_width, c.tool_cut);
        EXPECT_EQ(table->InnerWindow->ScrollMax.x > 0.0f, c.sideways);
        const ImRect remove =
            item_rect(table->InnerWindow,
                      (IdPath(table->ID) / std::to_string(id) / icon_label_text(Icon::Delete, "Delete")).id(), draw);
        ASSERT_GT(remove.GetWidth(), 0.0f);
        if (!c.sideways) {
            EXPECT_LE(remove.Max.x, c.width);
        }
    }
}

}  // namespace
}  // namespace tl::app
