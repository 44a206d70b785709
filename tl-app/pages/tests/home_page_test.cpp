// The home page: its texts, nine tool buttons that keep their text size and
// their smallest size at every font scale and wrap in a narrow area, and
// open_tool after a click.
#include "page_harness.hpp"
#include "pages/dispatch.hpp"
#include "pages/home/home_page.hpp"
#include "theme/icons.hpp"

namespace tl::app {
namespace {

TEST(ToolIcons, EachToolHasItsIcon) {
    using theme::Icon;
    const std::pair<ToolKind, Icon> tools[] = {
        {ToolKind::Home, Icon::Home},           {ToolKind::Parse, Icon::ParseTool},
        {ToolKind::Minify, Icon::Minify},       {ToolKind::Editor, Icon::EditorTool},
        {ToolKind::Json5, Icon::Json5Tool},     {ToolKind::Convert, Icon::ConvertTool},
        {ToolKind::Diff, Icon::DiffTool},       {ToolKind::JsonPath, Icon::Query},
        {ToolKind::History, Icon::HistoryTool}, {ToolKind::Utilities, Icon::UtilitiesTool},
    };
    for (const auto& [tool, icon] : tools) EXPECT_EQ(pages::tool_icon(tool), icon);
    EXPECT_EQ(static_cast<int>(pages::tool_icon(ToolKind::Utilities)), 37);
}

class HomePage : public PageTest {
protected:
    void SetUp() override {
        PageTest::SetUp();
        app->open_tool(ToolKind::Home);
    }
    ImGuiID button_id(ToolKind tool) const {
        const std::string label = theme::icon_label_text(pages::tool_icon(tool), app->texts.tr(tool_title_key(tool)));
        return (IdPath(page_window()) / static_cast<int>(tool) / label).id();
    }
    // The bounds of the glyphs drawn inside a rectangle (the button's label).
    ImRect text_bounds(const ImRect& rect) const {
        const ImDrawList* list = page_window()->DrawList;
        const ImVec2 white = ImGui::GetIO().Fonts->TexUvWhitePixel;
        ImRect bounds(ImVec2(FLT_MAX, FLT_MAX), ImVec2(-FLT_MAX, -FLT_MAX));
        for (const ImDrawVert& v : list->VtxBuffer) {
            if (v.uv.x == white.x && v.uv.y == white.y) continue;  // frames, not glyphs
            if (!rect.Contains(v.pos)) continue;
            bounds.Add(v.pos);
        }
        return bounds;
    }

    Draw draw = pages::home_page_ui;
};

TEST_F(HomePage, HeadingSubtitleAndOneButtonPerTool) {
    frame(draw);
    EXPECT_TRUE(shows("Travlo"));
    EXPECT_TRUE(shows(app->texts.tr("home.subtitle")));
    for (ToolKind tool : kTools) {
        EXPECT_TRUE(shows(theme::icon_label_text(pages::tool_icon(tool), app->texts.tr(tool_title_key(tool)))))
            << drawn;
    }
}

TEST_F(HomePage, ButtonsKeepTheirSizeAtEveryFontScale) {
    struct Seen {
        ImVec2 button;
        ImVec2 text;
        float top;
    };
    std::vector<Seen> seen;
    for (float scale : {0.85f, 1.0f, 1.15f, 1.3f}) {
        set_font_scale(scale);
        frame(draw);
        const ImRect button = item_rect(page_window(), button_id(ToolKind::Parse), draw);
        const ImRect text = text_bounds(button);
        seen.push_back({button.GetSize(), text.GetSize(), button.Min.y});
        EXPECT_GE(button.GetWidth(), 180.0f) << scale;
        EXPECT_GE(button.GetHeight(), 44.0f) << scale;
        EXPECT_GT(text.GetWidth(), 0.0f) << scale;
    }
    // The label is drawn at 14 pixels from fonts rasterised at 11.9 to 18.2
    // pixels; the bitmap font of the tests rounds its glyphs at each size, so
    // the drawn width wavers by a few per cent where following the scale
    // would grow it by half.
    float narrowest = FLT_MAX, widest = 0;
    for (const Seen& s : seen) {
        EXPECT_FLOAT_EQ(s.button.x, seen[0].button.x);
        EXPECT_FLOAT_EQ(s.button.y, seen[0].button.y);
        narrowest = std::min(narrowest, s.text.x);
        widest = std::max(widest, s.text.x);
    }
    EXPECT_LT(widest / narrowest, 1.15f);
    // The heading and subtitle above follow the scale.
    EXPECT_GT(seen.back().top, seen.front().top + 5.0f);
}

TEST_F(HomePage, NarrowAreaWrapsTheButtons) {
    ImGui::GetIO().DisplaySize = ImVec2(420, 800);
    frame(draw);
    std::vector<float> rows;
    for (ToolKind tool : kTools) {
        const ImRect rect = item_rect(page_window(), button_id(tool), draw);
        EXPECT_GE(rect.GetWidth(), 180.0f);
        EXPECT_GE(rect.GetHeight(), 44.0f);
        EXPECT_LE(rect.Max.x, 420.0f);
        if (rows.empty() || rect.Min.y > rows.back()) rows.push_back(rect.Min.y);
    }
    EXPECT_EQ(rows.size(), 5u);  // two buttons a line
}

TEST_F(HomePage, ClickOpensOrShowsTheTool) {
    frame(draw);
    const std::size_t tabs = app->tabs.all().size();  // the start-up parse tab and home
    click(page_window(), button_id(ToolKind::Parse), draw);
    EXPECT_EQ(app->tabs.all().size(), tabs);
    EXPECT_EQ(tab().tool, ToolKind::Parse);

    app->open_tool(ToolKind::Home);
    frame(draw);
    click(page_window(), button_id(ToolKind::Diff), draw);
    EXPECT_EQ(app->tabs.all().size(), tabs + 1);
    EXPECT_EQ(tab().tool, ToolKind::Diff);
    EXPECT_EQ(tab().title, "JSON Diff");
}

}  // namespace
}  // namespace tl::app
