// The JSONPath page drawn headless: the run button's outcomes on the page
// (error line, count a frame later, no-match text), a click on a match
// copying it whole, user texts drawn as typed, and a result list of any
// length laying out only the rows in view, each cut after 2,000 characters.
#include "page_harness.hpp"
#include "pages/jsonpath/jsonpath_page.hpp"
#include "theme/icons.hpp"
#include "tl/app/pages/jsonpath_page.hpp"

namespace tl::app {
namespace {

class JsonPathPage : public PageTest {
protected:
    void SetUp() override {
        PageTest::SetUp();
        app->open_tool(ToolKind::JsonPath);
        frame(draw);
    }
    void load(std::string text) {
        app->set_tab_input(tab(), std::move(text));
        validate();
    }
    void run(std::string query) {
        tab().jsonpath.query = std::move(query);
        click(page_window(),
              (IdPath(page_window()) / theme::icon_label_text(theme::Icon::Run, app->texts.tr("actions.execute"))).id(),
              draw);
    }
    std::string count(std::size_t n) const {
        return app->texts.tr("desktop.jsonpath.count", {{"count", std::to_string(n)}});
    }
    ImGuiWindow* results_window() const {
        for (ImGuiWindow* window : ImGui::GetCurrentContext()->Windows) {
            if (std::string_view(window->Name).find("/tl-jsonpath-results-") != std::string_view::npos) return window;
        }
        return nullptr;
    }
    static ImGuiID row(ImGuiWindow* results, int i) { return (IdPath(results) / i / "##tl-jsonpath-row").id(); }
    // A click near the row's left end: a long match's button reaches far
    // past the visible area.
    void click_row(ImGuiWindow* results, int i) {
        const ImRect rect = item_rect(results, row(results, i), draw);
        ASSERT_GT(rect.GetWidth(), 0.0f) << "no row " << i;
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = ImVec2(rect.Min.x + 4.0f, rect.GetCenter().y);
        frame(draw);
        io.MouseDown[0] = true;
        frame(draw);
        io.MouseDown[0] = false;
        frame(draw);
    }

    Draw draw = pages::jsonpath_page_ui;
};

TEST_F(JsonPathPage, RunsShowTheirOutcome) {
    const std::string no_match = app->texts.tr("desktop.jsonpath.noMatch");
    EXPECT_TRUE(shows(no_match));
    EXPECT_FALSE(shows(count(0)));

    load(R"({"a":["%s##x",{"k":[1,2]}]})");
    run("$.a[*]");
    // The count lags a frame behind the run; the list does not.
    EXPECT_TRUE(shows(R"("%s##x")"));
    EXPECT_TRUE(shows(R"({"k":[1,2]})"));
    EXPECT_FALSE(shows(count(2)));
    frame(draw);
    EXPECT_TRUE(shows(count(2)));

    run("$.b");
    EXPECT_TRUE(shows(count(2)));
    frame(draw);
    EXPECT_TRUE(shows(count(0)));
    EXPECT_TRUE(shows(no_match));

    // A blank query: the required text in red, earlier results kept.
    run("$.a[0]");
    run("   ");
    EXPECT_TRUE(shows(app->texts.tr("desktop.jsonpath.required")));
    EXPECT_TRUE(drew_color(IM_COL32(255, 0, 0, 255)));
    EXPECT_TRUE(shows(R"("%s##x")"));

    // An input that does not parse.
    load("[1,");
    run("$[0]");
    EXPECT_TRUE(shows("no parsed value"));
    EXPECT_TRUE(shows(no_match));
    EXPECT_EQ(last_toast(), app->texts.tr("desktop.jsonpath.required"));
}

TEST_F(JsonPathPage, ClickCopiesTheWholeMatch) {
    const std::string long_string = "\"" + std::string(2500, 'z') + "\"";
    load("[" + long_string + ",2]");
    run("$[*]");
    ImGuiWindow* results = results_window();
    ASSERT_TRUE(results);
    click_row(results, 0);
    EXPECT_TRUE(clipboard.copied == long_string) << clipboard.copied.size();
    EXPECT_EQ(last_toast(), app->texts.tr("desktop.jsonpath.copyValue"));
    click_row(results, 1);
    EXPECT_EQ(clipboard.copied, "2");
}

TEST_F(JsonPathPage, ANewRunStartsTheListAtItsLeft) {
    std::string text = "[";
    for (int i = 0; i < 200; ++i) text += (i ? ",\"" : "\"") + std::string(300, static_cast<char>('a' + i % 26)) + "\"";
    load(text + "]");
    run("$[*]");
    frame(draw);
    ImGuiWindow* results = results_window();
    ASSERT_TRUE(results);
    ASSERT_GT(results->ScrollMax.x, 100.0f);
    ASSERT_GT(results->ScrollMax.y, 100.0f);
    ImGui::SetScrollX(results, 400.0f);
    ImGui::SetScrollY(results, 300.0f);
    frame(draw);
    ASSERT_EQ(results->Scroll.x, 400.0f);
    run("$[1:]");
    frame(draw);
    EXPECT_EQ(results->Scroll.x, 0.0f);
    EXPECT_EQ(results->Scroll.y, 0.0f);
    // Without a run the place stands.
    ImGui::SetScrollX(results, 200.0f);
    frame(draw);
    frame(draw);
    EXPECT_EQ(results->Scroll.x, 200.0f);
}

TEST_F(JsonPathPage, LongResultListLaysOutOnlyTheRowsInViewEachCut) {
    constexpr int kRows = 100'000;
    std::string text = "[\"" + std::string(5000, 'z') + "\"";
    for (int i = 1; i < kRows; ++i) text += "," + std::to_string(i);
    load(text + "]");
    run("$[*]");
    frame(draw);
    ASSERT_TRUE(shows(count(kRows)));
    EXPECT_TRUE(shows("\"" + std::string(1999, 'z') + "\u2026"));
    EXPECT_FALSE(shows(std::string(2000, 'z')));

    ImGuiWindow* results = results_window();
    ASSERT_TRUE(results);
    capture_texts = false;
    expect_clipped_list(
        results, [&](int i) { return row(results, i); }, kRows, 200, 40'000, draw);
}

}  // namespace
}  // namespace tl::app
