// The tree view returns each click once, draws only the rows in view and
// shows a dash when there are none.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "widgets/tests/headless.hpp"
#include "widgets/tree_view.hpp"

namespace tl::app::widgets {
namespace {

const TreeViewLabels kLabels{"Expand", "Collapse", "Copy"};

class TreeView : public ::testing::Test, public testing::Headless {
protected:
    void body() {
        last = tree_view("tree", 7, rows, kLabels);
        actions.push_back(last);
    }
    std::function<void()> drawer() {
        return [this] { body(); };
    }
    std::vector<TreeRow> rows;
    TreeViewAction last;
    std::vector<TreeViewAction> actions;
};

TreeRow row(std::string label, std::size_t depth, bool expandable) {
    TreeRow r;
    r.label = std::move(label);
    r.summary = expandable ? "{1}" : "1";
    r.depth = depth;
    r.expandable = expandable;
    return r;
}

TEST_F(TreeView, NoRowsShowADashUnderTheToolbar) {
    const ImDrawData* data = frame(drawer());
    EXPECT_FALSE(last.expand_all || last.collapse_all || last.toggle || last.copy);
    // Two buttons and the dash, nothing more.
    EXPECT_LT(vertices(data), 4 * 40);
    const auto buttons = items_along(6, drawer());
    EXPECT_EQ(buttons.size(), 2u);
}

TEST_F(TreeView, ClicksAreReturnedOnce) {
    rows = {row("a", 0, true), row("b", 1, false), row("c", 0, false)};
    frame(drawer());
    // The toolbar's two buttons, then along the first row: the arrow and the
    // copy button (labels and summaries are no items).
    const auto toolbar = items_along(6, drawer());
    ASSERT_EQ(toolbar.size(), 2u);
    const float row_y = 13 + 4 + 6;  // below the toolbar line and its spacing
    const auto first_row = items_along(row_y, drawer());
    ASSERT_EQ(first_row.size(), 2u);
    EXPECT_LT(first_row[0].x, 14.0f);
    const auto second_row = items_along(row_y + 17 + 4, drawer());
    ASSERT_EQ(second_row.size(), 1u);  // a leaf: its copy button only

    struct Case {
        ImVec2 at;
        std::function<bool(const TreeViewAction&)> is;
    };
    const Case cases[] = {
        {toolbar[0], [](const TreeViewAction& a) { return a.expand_all && !a.collapse_all; }},
        {toolbar[1], [](const TreeViewAction& a) { return a.collapse_all && !a.expand_all; }},
        {first_row[0], [](const TreeViewAction& a) { return a.toggle == 0u && !a.copy; }},
        {first_row[1], [](const TreeViewAction& a) { return a.copy == 0u && !a.toggle; }},
        {second_row[0], [](const TreeViewAction& a) { return a.copy == 1u && !a.toggle; }},
    };
    for (const Case& c : cases) {
        press(c.at, drawer());
        actions.clear();
        release(drawer());
        frame(drawer());
        ASSERT_EQ(actions.size(), 2u);
        EXPECT_TRUE(c.is(actions[0])) << c.at.x << "," << c.at.y;
        const TreeViewAction& later = actions[1];
        EXPECT_FALSE(later.expand_all || later.collapse_all || later.toggle || later.copy);
    }
}

TEST_F(TreeView, OnlyVisibleRowsAreLaidOut) {
    for (int i = 0; i < 5000; ++i) rows.push_back(row("[" + std::to_string(i) + "]", 0, false));
    const ImDrawData* data = frame(drawer());
    // About 34 rows of an 800 x 600 panel: their glyphs, buttons and frames.
    EXPECT_LT(vertices(data), 40 * 4 * 30);
    EXPECT_GT(vertices(data), 30 * 4 * 5);
}

TEST_F(TreeView, LongLabelsAreCutForShow) {
    rows = {row(std::string(100'000, 'k'), 0, false)};
    const ImDrawData* data = frame(drawer());
    EXPECT_LT(reserved(data), 4 * 2100 + 4000);
}

TEST_F(TreeView, TheCopyButtonStaysInViewTheTextGivesWay) {
    const float row_y = 13 + 4 + 6;
    struct Case {
        std::string label, summary;
    };
    const Case cases[] = {
        {std::string(150, 'k'), "1"},                  // a long key
        {"key", "\"" + std::string(200, 's') + "\""},  // a long summary
        {std::string(150, 'k'), std::string(150, 's')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label.size());
        TreeRow r = row(c.label, 0, false);
        r.summary = c.summary;
        rows = {r};
        frame(drawer());
        // Along the row: the copy button, whole and inside the panel.
        const auto items = items_along(row_y, drawer());
        ASSERT_EQ(items.size(), 1u);
        EXPECT_LT(items[0].x, 800.0f - 10.0f);
        EXPECT_GT(items[0].x, 600.0f);
        // Every glyph of the row lies left of it.
        float text_right = 0.0f;
        const ImDrawData* data = frame(drawer());
        for (int i = 0; i < data->CmdListsCount; ++i) {
            for (const ImDrawVert& v : data->CmdLists[i]->VtxBuffer) {
                if (v.pos.y > row_y - 6 && v.pos.y < row_y + 6 && v.pos.x < items[0].x - 20) {
                    text_right = std::max(text_right, v.pos.x);
                }
            }
        }
        EXPECT_GT(text_right, 500.0f);  // the room is used
    }
    // A short row keeps its button right after the summary.
    rows = {row("a", 0, false)};
    frame(drawer());
    const auto items = items_along(row_y, drawer());
    ASSERT_EQ(items.size(), 1u);
    EXPECT_LT(items[0].x, 100.0f);
}

TEST_F(TreeView, CharactersBeyondTheBasicPlaneAreBoxesAsInTheEditor) {
    TreeRow r = row("\xF0\x9F\x98\x80", 0, false);
    r.summary = "\"\xF0\x9D\x84\x9E\"";
    rows = {r};
    EXPECT_EQ(testing::glyph_count(frame(drawer()), '?'), 0);
}

}  // namespace
}  // namespace tl::app::widgets
