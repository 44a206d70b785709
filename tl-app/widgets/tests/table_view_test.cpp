// The table view asks only for the rows in view and shows a dash when
// there are none.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "widgets/table_view.hpp"
#include "widgets/tests/headless.hpp"
#include "widgets/tests/ui_probe.hpp"

namespace tl::app::widgets {
namespace {

class TableView : public ::testing::Test, public testing::Headless {
protected:
    ImDrawData* draw(std::size_t count) {
        return frame([&] {
            table_view(
                "table", 3, count,
                [&](std::size_t i) {
                    asked.insert(i);
                    return TableRow{key(i), preview.empty() ? std::to_string(i * 10) : preview, "number"};
                },
                [&](std::size_t i) { return key(i); }, version);
        });
    }
    std::string key(std::size_t i) const { return i == long_key_row ? long_key : "[" + std::to_string(i) + "]"; }
    ImGuiTable* table() const { return ImGui::GetCurrentContext()->Tables.GetByIndex(0); }
    std::set<std::size_t> asked;
    std::size_t long_key_row = static_cast<std::size_t>(-1);
    std::string long_key;
    std::uint64_t version = 1;
    std::string preview;
};

TEST_F(TableView, ATextWiderThanItsCellEndsWithAnEllipsisThere) {
    // 300 characters in an 800-point table: the preview is cut at its
    // cell's edge with "…", not clipped by the next column mid-glyph.
    preview = "\"" + std::string(300, 'v') + "\"";
    draw(3);
    std::string texts;
    frame([&] {
        testing::begin_text_log();
        table_view(
            "table", 3, 3,
            [&](std::size_t) {
                return TableRow{"[0]", preview, "string"};
            },
            [](std::size_t) { return std::string("[0]"); }, version);
        texts = testing::end_text_log();
    });
    EXPECT_NE(texts.find("vvv \xE2\x80\xA6"), std::string::npos) << texts;
    EXPECT_EQ(texts.find(preview), std::string::npos);
    EXPECT_NE(texts.find("string"), std::string::npos);
}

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
    ASSERT_NE(table(), nullptr);
    EXPECT_GE(table()->Columns[0].WidthGiven, kTableKeyMinWidth);
    EXPECT_GE(table()->Columns[1].WidthGiven, kTablePreviewMinWidth);
    EXPECT_GE(table()->Columns[2].WidthGiven, kTableTypeMinWidth);
    // A narrow panel keeps them too (the table scrolls sideways).
    ImGui::GetIO().DisplaySize = ImVec2(200, 300);
    draw(3);
    draw(3);
    EXPECT_GE(table()->Columns[1].WidthGiven, kTablePreviewMinWidth);
}

TEST_F(TableView, TheKeyColumnIsAsWideAsTheWidestKey) {
    // A key far down, out of view, still sizes the column: it does not
    // change width while the table scrolls.
    long_key_row = 1500;
    long_key = "a_very_long_key_name_" + std::string(40, 'x');  // 61 characters, 427 points
    draw(2000);
    draw(2000);
    EXPECT_EQ(asked.count(1500), 0u);
    ASSERT_NE(table(), nullptr);
    EXPECT_GE(table()->Columns[0].WidthGiven, 61 * 7.0f);
    EXPECT_GE(table()->Columns[1].WidthGiven, kTablePreviewMinWidth);
    // The keys of another document size it anew, never below the minimum.
    long_key = "short";
    ++version;
    draw(2000);
    draw(2000);
    EXPECT_EQ(table()->Columns[0].WidthGiven, kTableKeyMinWidth);
    // The preview takes the rest of a wide panel.
    EXPECT_GT(table()->Columns[1].WidthGiven, 800 - kTableKeyMinWidth - 2 * kTableTypeMinWidth);
}

TEST_F(TableView, CharactersBeyondTheBasicPlaneAreBoxesAsInTheEditor) {
    long_key_row = 0;
    long_key = "\xF0\x9F\x98\x80";
    EXPECT_EQ(testing::glyph_count(draw(1), '?'), 0);
}

}  // namespace
}  // namespace tl::app::widgets
