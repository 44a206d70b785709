// The tree view returns each click once, draws only the rows in view and
// shows a dash when there are none.
#include "widgets/tree_view.hpp"

#include <string>
#include <vector>

#include "headless_ui.hpp"

namespace tl::app::widgets {
namespace {

const TreeViewLabels kLabels{"Expand", "Collapse", "Copy"};

class TreeView : public testing::HeadlessUi {
protected:
    void body() { last = tree_view("tree", 7, rows, kLabels); actions.push_back(last); }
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

}  // namespace
}  // namespace tl::app::widgets
