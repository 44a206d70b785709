// The convert page: its texts, the converter list, the option controls with
// their ranges (typed values clamped too), and the convert button, each
// applied after the controls are drawn.
#include "page_harness.hpp"
#include "pages/convert/convert_page.hpp"
#include "theme/icons.hpp"
#include "tl/base/unicode.hpp"

namespace tl::app {
namespace {

class ConvertPage : public PageTest {
protected:
    void SetUp() override {
        PageTest::SetUp();
        app->open_tool(ToolKind::Convert);
        frame(draw);
    }
    ImGuiID id(std::string_view label) const { return (IdPath(page_window()) / label).id(); }
    // Opens a drop-down and returns its popup.
    ImGuiWindow* open_list(std::string_view list) {
        click(page_window(), id(list), draw);
        return widgets::testing::find_window(widgets::testing::innermost_popup());
    }
    // The entry at `index` of a drop-down's popup.
    static ImGuiID entry(ImGuiWindow* popup, int index) { return (IdPath(popup) / index / "##tl-menu-entry").id(); }
    // Opens a drop-down and clicks its entry at `index`.
    void choose(std::string_view list, int index) {
        ImGuiWindow* popup = open_list(list);
        ASSERT_TRUE(popup);
        click(popup, entry(popup, index), draw);
    }
    double number(const std::string& key) { return std::get<double>(tab().convert_options.at(key)); }

    Draw draw = pages::convert_page_ui;
};

TEST_F(ConvertPage, NewTabShowsTheYamlOptionsInOrder) {
    const std::string texts[] = {
        "Format Converter",
        app->texts.tr("tools.convert.description"),
        "Conversion type",
        "YAML",
        theme::icon_label_text(theme::Icon::Convert, "Convert"),
        "Direction",
        app->texts.tr("convert.direction.jsonToText"),
        "Indent size",
        "2",
        "Line width",
        "0",
        "Preserve comments",
    };
    std::size_t at = 0;
    for (const std::string& text : texts) {
        const std::size_t found = drawn.find(text, at);
        ASSERT_NE(found, std::string::npos) << text << " after " << at << " in\n" << drawn;
        at = found + text.size();
    }
    EXPECT_EQ(std::get<bool>(tab().convert_options.at("preserveComments")), false);
}

TEST_F(ConvertPage, NumbersClampDraggedAndTypedValues) {
    const struct {
        std::string key;
        std::string typed;
        double stored;
    } cases[] = {
        {"indent", "500", 32},     {"indent", "-3", 0},       {"indent", "7", 7},
        {"lineWidth", "999", 200}, {"lineWidth", "120", 120},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key + " " + c.typed);
        click(page_window(), id("##tl-convert-number-" + c.key), draw, /*ctrl=*/true);
        type(c.typed, draw);
        EXPECT_EQ(number(c.key), c.stored);
        ImGui::GetIO().MousePos = ImVec2(5, 5);  // leave the field
        ImGui::GetIO().MouseDown[0] = true;
        frame(draw);
        ImGui::GetIO().MouseDown[0] = false;
        frame(draw);
    }
    // Dragging far to the right stops at the top of the range.
    const ImRect rect = item_rect(page_window(), id("##tl-convert-number-indent"), draw);
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = rect.GetCenter();
    frame(draw);
    io.MouseDown[0] = true;
    frame(draw);
    for (int i = 0; i < 10; ++i) {
        io.MousePos.x += 20;
        frame(draw);
    }
    io.MouseDown[0] = false;
    frame(draw);
    EXPECT_EQ(number("indent"), 32);
}

TEST_F(ConvertPage, ChoosingAConverterResetsItsOptions) {
    tab().convert_options["indent"] = 5.0;
    choose("##tl-convert-converter", 0);  // YAML, the current one: values stay
    EXPECT_EQ(number("indent"), 5);

    choose("##tl-convert-converter", 7);  // Table
    EXPECT_EQ(tab().converter_key, "table");
    EXPECT_TRUE(tab().convert_options.empty());
    frame(draw);
    EXPECT_FALSE(shows("Direction"));
    EXPECT_TRUE(shows("Table"));

    choose("##tl-convert-converter", 0);
    EXPECT_EQ(number("indent"), 2);
    frame(draw);
    EXPECT_TRUE(shows("Direction"));
}

TEST_F(ConvertPage, DirectionListOffersBothWays) {
    ImGuiWindow* popup = open_list("##tl-convert-option-direction");
    ASSERT_TRUE(popup);
    // Both ways are listed by their labels (blanks draw nothing).
    frame(draw);
    widgets::testing::GlyphReader reader;
    reader.learn_atlas();
    std::vector<widgets::testing::DrawnGlyph> glyphs;
    reader.collect(popup, glyphs);
    std::string listed;
    for (const auto& g : glyphs) unicode::append_utf8(listed, g.c);
    // "JSON → text" and "Text → JSON"; the toolkit's font has no "→" and
    // draws its box.
    EXPECT_EQ(listed, "JSON\uFFFDtextText\uFFFDJSON");
    click(popup, entry(popup, 1), draw);
    EXPECT_EQ(std::get<std::string>(tab().convert_options.at("direction")), "text-to-json");
    frame(draw);
    EXPECT_TRUE(shows(app->texts.tr("convert.direction.textToJson")));
}

TEST_F(ConvertPage, ConvertButtonSubmitsOnlyWithInput) {
    const ImGuiID button = id(theme::icon_label_text(theme::Icon::Convert, "Convert"));
    click(page_window(), button, draw);
    EXPECT_EQ(app->jobs.in_flight(), 0u);

    app->set_tab_input(tab(), "{\"a\":1}");
    click(page_window(), button, draw);
    EXPECT_EQ(app->jobs.in_flight(), 1u);
    settle();
    EXPECT_EQ(tab().output.str(), "a: 1\n");
}

}  // namespace
}  // namespace tl::app
