// The table view asks only for the rows in view and shows a dash when
// there are none.
#include "widgets/table_view.hpp"

#include <set>
#include <string>

#include "headless_ui.hpp"

namespace tl::app::widgets {
namespace {

class TableView : public testing::HeadlessUi {
protected:
    ImDrawData* draw(std::size_t count) {
        return frame([&] {
            table_view("table", 3, count, [&](std::size_t i) {
                asked.insert(i);
                return TableRow{"[" + std::to_string(i) + "]", std::to_string(i * 10), "number"};
            });
        });
    }
    std::set<std::size_t> asked;
};

TEST_F(TableView, NoRowsShowADash) {
    const int background = empty_frame_vertices();
    EXPECT_EQ(vertices(draw(0)), background + 4);  // one glyph
    EXPECT_TRUE(asked.empty());
}

TEST_F(TableView, OnlyVisibleRowsAreMade) {
    draw(2000);
    draw(2000);
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(*asked.begin(), 0u);
    // 600 points of 22-point rows.
    EXPECT_LE(asked.size(), 30u);
    EXPECT_GE(asked.size(), 20u);

    // Scrolled down with the wheel: later rows, never all of them.
    asked.clear();
    ImGui::GetIO().MousePos = ImVec2(400, 300);
    for (int i = 0; i < 10; ++i) {
        ImGui::GetIO().MouseWheel = -10;
        draw(2000);
    }
    EXPECT_GT(*asked.rbegin(), 100u);
    EXPECT_LT(asked.size(), 400u);
}

TEST_F(TableView, ColumnsKeepTheirMinimumWidths) {
    draw(3);
    ImGuiTable* table = ImGui::GetCurrentContext()->Tables.GetByIndex(0);
    ASSERT_NE(table, nullptr);
    EXPECT_GE(table->Columns[0].WidthGiven, kTableKeyMinWidth);
    EXPECT_GE(table->Columns[1].WidthGiven, kTablePreviewMinWidth);
    EXPECT_GE(table->Columns[2].WidthGiven, kTableTypeMinWidth);
    // A narrow panel keeps them too (the table scrolls sideways).
    ImGui::GetIO().DisplaySize = ImVec2(200, 300);
    draw(3);
    draw(3);
    EXPECT_GE(table->Columns[1].WidthGiven, kTablePreviewMinWidth);
}

}  // namespace
}  // namespace tl::app::widgets
