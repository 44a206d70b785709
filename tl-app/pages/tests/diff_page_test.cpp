// The diff page drawn headless: the toolbar's controls appear only with
// differences, clicks show their outcome in the same frame, the identical text
// keeps its green in the dark theme, user texts are drawn as typed, and the
// list lays out only the rows in view of a diff of any length.
#include "page_harness.hpp"
#include "pages/diff/diff_page.hpp"
#include "theme/icons.hpp"
#include "theme/theme.hpp"
#include "tl/app/pages/diff_page.hpp"

namespace tl::app {
namespace {

using theme::Icon;

class DiffPage : public PageTest {
protected:
    void SetUp() override {
        PageTest::SetUp();
        app->open_tool(ToolKind::Diff);
        frame(draw);
    }
    void texts(std::string left, std::string right) {
        app->set_tab_input(tab(), std::move(left));
        set_diff_right_text(tab().diff, std::move(right));
    }
    ImGuiID button(Icon icon, std::string_view key) const {
        return (IdPath(page_window()) / theme::icon_label_text(icon, app->texts.tr(key))).id();
    }
    void press(Icon icon, std::string_view key) { click(page_window(), button(icon, key), draw); }
    bool shows_button(Icon icon, std::string_view key) {
        return shows(theme::icon_label_text(icon, app->texts.tr(key)));
    }
    ImGuiWindow* list_window() const {
        for (ImGuiWindow* window : ImGui::GetCurrentContext()->Windows) {
            if (std::string_view(window->Name).find("/tl-diff-list-") != std::string_view::npos) return window;
        }
        return nullptr;
    }

    Draw draw = pages::diff_page_ui;
};

TEST_F(DiffPage, ToolbarControlsOnlyWithDifferences) {
    // Before the first compare: the hint and the empty list, no stepping.
    EXPECT_TRUE(shows(app->texts.tr("desktop.diff.hint")));
    EXPECT_TRUE(shows(app->texts.tr("desktop.diff.noSelection")));
    EXPECT_TRUE(shows_button(Icon::Run, "actions.compare"));
    EXPECT_FALSE(shows_button(Icon::Previous, "actions.previous"));
    EXPECT_FALSE(shows_button(Icon::Copy, "actions.copyResult"));

    texts(R"({"a":1,"b":[1,2]})", R"({"a":2,"b":[1],"c":null})");
    press(Icon::Run, "actions.compare");
    // The list and the detail show the compare in the frame of the click.
    EXPECT_FALSE(shows(app->texts.tr("desktop.diff.hint")));
    EXPECT_TRUE(shows("Changed \u00b7 a"));
    EXPECT_TRUE(shows("Removed \u00b7 b.1"));
    EXPECT_TRUE(shows("Added \u00b7 c"));
    EXPECT_TRUE(shows("Path a"));
    EXPECT_TRUE(shows("- 1"));
    EXPECT_TRUE(shows("+ 2"));
    frame(draw);
    EXPECT_TRUE(shows("1/3"));
    EXPECT_TRUE(shows("3 differences"));
    EXPECT_TRUE(shows_button(Icon::Previous, "actions.previous"));
    EXPECT_TRUE(shows_button(Icon::Next, "actions.next"));
    EXPECT_TRUE(shows_button(Icon::Copy, "actions.copyResult"));

    press(Icon::Next, "actions.next");
    EXPECT_TRUE(shows("Path b.1"));
    press(Icon::Copy, "actions.copyResult");
    EXPECT_EQ(clipboard.copied, "remove \u00b7 b.1\n- 2");

    // Equal documents: the identical text and nothing to step through.
    texts("[1]", "[1.0]");
    press(Icon::Run, "actions.compare");
    frame(draw);
    EXPECT_TRUE(shows(app->texts.tr("desktop.diff.identical")));
    EXPECT_TRUE(shows(app->texts.tr("desktop.diff.noSelection")));
    EXPECT_FALSE(shows_button(Icon::Previous, "actions.previous"));
    EXPECT_FALSE(shows_button(Icon::Next, "actions.next"));
    EXPECT_FALSE(shows("1/"));
    EXPECT_FALSE(shows_button(Icon::Copy, "actions.copyResult"));

    // A failed compare: its toast, an empty list and no result line.
    texts("[1", "[1]");
    press(Icon::Run, "actions.compare");
    EXPECT_EQ(last_toast(), tab().diff.error->display_text());
    EXPECT_FALSE(shows(app->texts.tr("desktop.diff.identical")));
    EXPECT_FALSE(shows(app->texts.tr("desktop.diff.hint")));
    EXPECT_TRUE(shows(app->texts.tr("desktop.diff.noSelection")));
}

TEST_F(DiffPage, IdenticalTextKeepsItsGreenInTheDarkTheme) {
    const ImU32 green = IM_COL32(43, 164, 113, 255);
    for (bool dark : {false, true}) {
        SCOPED_TRACE(dark);
        ImGui::GetStyle() = theme::make_style(dark);
        texts("{}", "{}");
        press(Icon::Run, "actions.compare");
        EXPECT_TRUE(shows(app->texts.tr("desktop.diff.identical")));
        EXPECT_TRUE(drew_color(green));
        EXPECT_FALSE(drew_color(IM_COL32(53, 196, 138, 255)));
    }
    // Entries of the list follow the theme; the selected one lies on the
    // accent, its text in the selection stroke's white.
    texts("[]", "[1,2]");
    press(Icon::Run, "actions.compare");
    EXPECT_TRUE(drew_color(IM_COL32(53, 196, 138, 255)));
    EXPECT_TRUE(widgets::testing::window_vertices_of_color(list_window(), IM_COL32(75, 135, 255, 255)) > 0);
    EXPECT_TRUE(widgets::testing::window_vertices_of_color(list_window(), IM_COL32(255, 255, 255, 255)) > 0);
}

TEST_F(DiffPage, UserTextsAreDrawnAsTyped) {
    texts(R"({"%s##x":"%d"})", R"({"%s##x":"##"})");
    press(Icon::Run, "actions.compare");
    EXPECT_TRUE(shows("Changed \u00b7 %s##x"));
    EXPECT_TRUE(shows("Path %s##x"));
    EXPECT_TRUE(shows("- \"%d\""));
    EXPECT_TRUE(shows("+ \"##\""));
}

TEST_F(DiffPage, LongListLaysOutOnlyTheRowsInView) {
    constexpr int kRows = 100'000;
    std::string left = "[", right = "[";
    for (int i = 0; i < kRows; ++i) {
        left += i ? ",0" : "0";
        right += i ? ",1" : "1";
    }
    texts(left + "]", right + "]");
    press(Icon::Run, "actions.compare");
    ASSERT_EQ(tab().diff.differences.size(), static_cast<std::size_t>(kRows));
    ImGuiWindow* list = list_window();
    ASSERT_TRUE(list);
    // The list area stops at 150 px.
    EXPECT_LE(list->Size.y, 150.0f);

    capture_texts = false;
    auto row = [&](int i) { return (IdPath(list) / i / "##tl-diff-row").id(); };
    expect_clipped_list(list, row, kRows, 40, 20'000, draw);

    // A click on a row selects it.
    click(list, row(kRows - 2), draw);
    EXPECT_EQ(tab().diff.selected, static_cast<std::size_t>(kRows - 2));
    capture_texts = true;
    frame(draw);
    EXPECT_TRUE(shows("Path 99998"));
    EXPECT_TRUE(shows("99999/100000"));
}

}  // namespace
}  // namespace tl::app
