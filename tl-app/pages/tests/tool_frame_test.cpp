// The tool frame drawn headless over a real application object: its action
// buttons by tool, the view switch, the size summary and the columns.
#include "app_fakes.hpp"
#include "pages/tool_frame/tool_frame.hpp"
#include "widgets/tests/headless.hpp"
#include "widgets/text_field.hpp"

namespace tl::app::pages {
namespace {

// Joins the application of AppFixture with the frame helpers of Headless, so each test draws the
// tool frame over a real application state and reads back its texts and item positions.
class ToolFrame : public AppFixture, public widgets::testing::Headless {
protected:
    // The application starts before the display is sized. ActionButtonsByTool later narrows the
    // display per case, and the fixture's 1400 by 600 is its first width.
    void SetUp() override {
        start();
        ImGui::GetIO().DisplaySize = ImVec2(1400, 600);
    }
    // Each helper call gets a fresh closure that draws the tool frame once over the fixture's app
    // and ui. Helpers such as frame_text and items_along run it for every frame they need.
    std::function<void()> page() {
        return [this] { tool_frame_ui(*app, ui); };
    }
    // ui is built from fields in its initialiser, and members are initialised in declaration
    // order, so fields must stay declared above ui.
    widgets::TextFields fields;
    widgets::UiContext ui{fields};
};

TEST_F(ToolFrame, ActionButtonsByTool) {
    struct Case {
        ToolKind tool;
        std::vector<std::string> labels;  // left to right
    };
    // Parse, Minify and Editor share the same three buttons, while Json5 puts Convert between
    // Format and Minify.
    const Case cases[] = {
        {ToolKind::Parse, {"Format", "Minify", "Copy result"}},
        {ToolKind::Minify, {"Format", "Minify", "Copy result"}},
        {ToolKind::Editor, {"Format", "Minify", "Copy result"}},
        {ToolKind::Json5, {"Format", "Convert", "Minify", "Copy result"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.tool));
        tab().tool = c.tool;
        const std::string text = frame_text(page());
        // Each search starts where the previous label was found, so the labels must appear in this
        // left-to-right order; a missing label leaves at as npos and every later find fails too.
        std::size_t at = 0;
        for (const std::string& label : c.labels) {
            at = text.find(label, at);
            EXPECT_NE(at, std::string::npos) << label;
        }
        // The heading row holds nothing else that takes a click; the last
        // button ends at the right edge, also when the description must
        // give way.
        for (float width : {1400.0f, 700.0f}) {
            ImGui::GetIO().DisplaySize = ImVec2(width, 600);
            // The items met along the heading row must number exactly the labels, at full width
            // and at 700, where the description has to give way.
            const auto buttons = items_along(6, page());
            ASSERT_EQ(buttons.size(), c.labels.size()) << width;
            EXPECT_GT(buttons.back().x, width - 60) << width;
        }
    }
}

TEST_F(ToolFrame, CopyResultIsTheRightmostButton) {
    // A made output of "[1]" gives the parse tab its three buttons, and pressing the last one must
    // put exactly that text on the clipboard with the copied toast.
    tab().output = ResultText::made("[1]");
    const auto buttons = items_along(6, page());
    ASSERT_EQ(buttons.size(), 3u);
    press(buttons.back(), page());
    release(page());
    EXPECT_EQ(clipboard.copied, "[1]");
    EXPECT_EQ(last_toast(), app->texts.tr("messages.copied"));
}

TEST_F(ToolFrame, SwitchingTheViewStartsNoJob) {
    app->set_tab_input(tab(), R"({"a":[1,2]})");
    validate();
    tab().output = ResultText::made("{\n  \"a\": [1, 2]\n}");
    const auto document = tab().document;
    ASSERT_TRUE(document);
    frame(page());
    const float switcher_y = 13 + 4 + 6;  // the row under the heading
    const auto views = items_along(switcher_y, page());
    ASSERT_EQ(views.size(), 3u);
    const ResultView order[] = {ResultView::Tree, ResultView::Table, ResultView::Text};
    // Views are pressed in the order 1, 2, 0 and expected to yield Tree, Table and Text, so the
    // switcher lays out Text, Tree and Table from left to right.
    const std::size_t index[] = {1, 2, 0};
    for (std::size_t i = 0; i < 3; ++i) {
        press(views[index[i]], page());
        release(page());
        EXPECT_EQ(tab().result_view, order[i]);
        // Running the application's frame logic after each switch would expose any job a switch
        // queued. The same document pointer and output text show that nothing was reparsed or
        // reformatted.
        app->frame_logic();
        EXPECT_EQ(app->jobs.in_flight(), 0u);
        EXPECT_FALSE(app->tabs.any_running());
        EXPECT_EQ(tab().document, document);
        EXPECT_EQ(tab().output.str(), "{\n  \"a\": [1, 2]\n}");
    }
}

TEST_F(ToolFrame, ResultPanelShowsTheSummaryAndTheChosenView) {
    // No summary before a format or minify; an empty output is a dash.
    std::string text = frame_text(page());
    EXPECT_EQ(text.find("Source"), std::string::npos);
    EXPECT_NE(text.find("\xE2\x80\x94"), std::string::npos);

    // With 2048 source bytes, 2766 result bytes and a rate of -35.24, the summary reads "2.00 KB",
    // "2.70 KB" (2766 / 1024 ≈ 2.701) and "-35.2", the rate cut to one decimal.
    tab().byte_stats = ByteStats{2048, 2766, -35.24};
    text = frame_text(page());
    EXPECT_NE(text.find(app->texts.tr("status.bytesSummary",
                                      {{"source", "2.00 KB"}, {"result", "2.70 KB"}, {"rate", "-35.2"}})),
              std::string::npos);

    app->set_tab_input(tab(), R"({"key":"value"})");
    validate();
    tab().result_view = ResultView::Table;
    text = frame_text(page());
    EXPECT_NE(text.find("\"value\""), std::string::npos);
    EXPECT_NE(text.find("string"), std::string::npos);
    tab().result_view = ResultView::Tree;
    text = frame_text(page());
    EXPECT_NE(text.find("key"), std::string::npos);
    EXPECT_NE(text.find(app->texts.tr("parse.expandAll")), std::string::npos);
}

// All three cases fit half of the width less 12, floored at 80: 1012 gives 500, 172 lands exactly
// on 80, and 100 is raised to 80.
TEST(ColumnWidth, HalfOfTheRestAtLeast80) {
    EXPECT_EQ(column_width(1012), 500);
    EXPECT_EQ(column_width(172), 80);
    EXPECT_EQ(column_width(100), 80);
}

}  // namespace
}  // namespace tl::app::pages
