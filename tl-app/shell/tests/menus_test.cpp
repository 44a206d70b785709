// Menus, drop-downs, tooltips and hints of the shell drawn headless: each
// popup opens at its button and stays in the window, the keys move and
// choose, tooltips wait for the pointer to rest and stand beside their
// entry, and hints that do not fit end with "…".
#include <gtest/gtest.h>

#include "shell/menus.hpp"
#include "shell_fixture.hpp"
#include "tl/platform/settings.hpp"
#include "widgets/tooltip.hpp"

namespace tl::app::shell {

using core::IndentStyle;
using i18n::Locale;

namespace {

using widgets::testing::IdPath;

constexpr char32_t kEllipsisChar = 0x2026;

class ShellMenus : public ShellFixture {
protected:
    // One frame with these key presses queued, as the window delivers them.
    void keys(std::initializer_list<ImGuiKey> presses) {
        std::vector<widgets::TextInput> input;
        for (ImGuiKey k : presses) input.push_back(widgets::TextInput::press(k));
        fields.begin_frame(std::move(input));
        frame();
        fields.begin_frame(std::vector<widgets::TextInput>{});
        frame();
    }
    // One frame `seconds` after the last.
    void frame_after(float seconds) {
        ImGui::GetIO().DeltaTime = seconds;
        frame();
        ImGui::GetIO().DeltaTime = 1.0f / 60.0f;
    }
    // An item's rectangle in a panel, by its id below the panel's window.
    ImRect item(const char* panel, std::string_view id) {
        ImGuiWindow* w = window(panel);
        return widgets::testing::item_rect(w, (IdPath(w) / id).id(), [this] { frame(); });
    }
    static ImRect rect_of(const ImGuiWindow* w) {
        return ImRect(w->Pos, ImVec2(w->Pos.x + w->Size.x, w->Pos.y + w->Size.y));
    }
    static void expect_inside(const ImRect& r, ImVec2 size) {
        EXPECT_GE(r.Min.x, 0.0f);
        EXPECT_GE(r.Min.y, 0.0f);
        EXPECT_LE(r.Max.x, size.x);
        EXPECT_LE(r.Max.y, size.y);
    }
    static ImGuiWindow* tooltip() {
        ImGuiWindow* w = window("##Tooltip_00");
        return w != nullptr && w->Active && !w->Hidden ? w : nullptr;
    }
};

TEST_F(ShellMenus, MenusAndDropDownsOpenAtTheirButtonInsideTheWindow) {
    struct Case {
        const char* panel;
        const char* id;
        bool below;
    };
    const Case cases[] = {
        {kTopBarWindow, "###tl-theme-button", true},
        {kTopBarWindow, "###tl-locale-button", true},
        {kTopBarWindow, "##tl-recent-files", true},
        {kStatusBarWindow, "##tl-indent", false},  // no room below the status bar
    };
    for (float width : {900.0f, 1600.0f}) {
        set_size(width, 600);
        start();
        app->prefs.settings_mut().recent_files = {"/home/tester/a.json"};
        settle_layout();
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.id << " at " << width);
            const ImRect button = item(c.panel, c.id);
            ASSERT_GT(button.GetWidth(), 0.0f);
            click(button.GetCenter());
            ImGuiWindow* menu = window(popup());
            ASSERT_NE(menu, nullptr);
            const ImRect r = rect_of(menu);
            if (c.below) {
                EXPECT_FLOAT_EQ(r.Min.y, button.Max.y);
            } else {
                EXPECT_FLOAT_EQ(r.Max.y, button.Min.y);
            }
            EXPECT_TRUE(r.Min.x == button.Min.x || r.Max.x == button.Max.x) << "aligned with its button";
            EXPECT_GE(r.GetWidth(), button.GetWidth());
            expect_inside(r, ImVec2(width, 600));
            keys({ImGuiKey_Escape});
            EXPECT_STREQ(popup(), "");
        }
    }
}

TEST_F(ShellMenus, KeysMoveAndChooseInMenusAndDropDowns) {
    start();
    tab().input.edit() = R"({"b":1})";
    settle_layout();
    // The language menu opens on English; Down wraps to the first language.
    click(item(kTopBarWindow, "###tl-locale-button").GetCenter());
    keys({ImGuiKey_DownArrow, ImGuiKey_Enter});
    EXPECT_EQ(app->texts.locale(), Locale::ZhCn);
    EXPECT_STREQ(popup(), "");
    app->set_locale(Locale::EnUs);
    settle_layout();

    // The indent drop-down: Up from "2" wraps to "Tab"; End then Home.
    click(item(kStatusBarWindow, "##tl-indent").GetCenter());
    keys({ImGuiKey_UpArrow});
    keys({ImGuiKey_End, ImGuiKey_Home, ImGuiKey_DownArrow, ImGuiKey_Enter});
    EXPECT_EQ(tab().indent, IndentStyle::FourSpaces);
    EXPECT_EQ(platform::load_settings(platform::settings_file(dirs)).indent_size, 4);
}

TEST_F(ShellMenus, ALongRecentPathStaysInsideCutInTheMiddleWithItsTooltipBesideTheMenu) {
    const std::string name = "quarterly-report-quarterly-report-" + std::string(150, 'q') + "-final-versions.json";
    const std::string path = "/home/tester/" + name;
    set_size(900, 600);
    start();
    app->prefs.settings_mut().recent_files = {"/home/tester/a.json", path};
    use_program_fonts(1.3f);
    settle_layout();
    click(item(kTopBarWindow, "##tl-recent-files").GetCenter());
    ImGuiWindow* menu = window(popup());
    ASSERT_NE(menu, nullptr);
    expect_inside(rect_of(menu), ImVec2(900, 600));
    // Start and end of the name stay, "…" between them, all inside the menu.
    const std::vector<DrawnGlyph> drawn = glyphs(popup());
    std::u32string text;
    for (const DrawnGlyph& g : drawn) {
        text += g.c;
        EXPECT_LE(g.max.x, menu->Pos.x + menu->Size.x);
    }
    EXPECT_EQ(text.substr(0, 7), U"a.jsonq");
    ASSERT_NE(text.find(kEllipsisChar), std::u32string::npos);
    EXPECT_EQ(text.substr(text.size() - 19), U"final-versions.json");

    // The whole path shows after a rest, beside the menu and inside the window.
    const std::optional<ImVec2> entry = find_text(popup(), "final-versions.json");
    ASSERT_TRUE(entry.has_value());
    ImGui::GetIO().MousePos = *entry;
    frame();
    frame();
    EXPECT_EQ(tooltip(), nullptr);
    frame_after(widgets::kTooltipDelay);
    frame();
    ImGuiWindow* tip = tooltip();
    ASSERT_NE(tip, nullptr);
    const ImRect t = rect_of(tip);
    expect_inside(t, ImVec2(900, 600));
    EXPECT_FALSE(t.Overlaps(rect_of(window(popup())))) << "covers none of the entries";
    std::string shown;
    for (const DrawnGlyph& g : glyphs(tip->Name)) unicode::append_utf8(shown, g.c);
    EXPECT_EQ(shown, "/home/tester/" + name);
}

TEST_F(ShellMenus, SideBarTooltipWaitsForARestAndStandsBesideTheEntry) {
    start();
    settle_layout();
    const std::optional<ImVec2> diff = find_text(kSideBarWindow, "JSONDiff");
    const std::optional<ImVec2> next = find_text(kSideBarWindow, "JSONPath");
    ASSERT_TRUE(diff && next);
    ImGui::GetIO().MousePos = *diff;
    frame();
    frame_after(0.05f);
    EXPECT_EQ(tooltip(), nullptr) << "not within 50 ms";
    const std::optional<float> due = widgets::tooltip_due_in();
    ASSERT_TRUE(due.has_value()) << "the wait is reported: the window draws one frame when it ends";
    EXPECT_NEAR(*due, widgets::kTooltipDelay - 0.05f, 1e-3f);
    frame_after(*due);
    frame();
    ImGuiWindow* tip = tooltip();
    ASSERT_NE(tip, nullptr);
    const ImGuiWindow* side = window(kSideBarWindow);
    EXPECT_GE(tip->Pos.x, side->Pos.x + side->Size.x - 1.0f) << "beside the entry, over neither it nor the next";
    expect_inside(rect_of(tip), ImGui::GetIO().DisplaySize);
    EXPECT_FALSE(widgets::tooltip_due_in().has_value()) << "nothing more to wait for";
}

TEST_F(ShellMenus, AnIconOnlyMenuButtonShowsItsWholeTextAfterARest) {
    // A cramped bar: the theme and language buttons keep only their icons.
    set_size(640, 600);
    start();
    use_program_fonts(1.3f);
    settle_layout();
    const std::string label = app->texts.tr(theme_label_key(app->prefs.theme()));
    ASSERT_EQ(drawn_text(kTopBarWindow).find(label), std::string::npos) << "the theme label gave way";
    const ImRect button = item(kTopBarWindow, "###tl-theme-button");
    ImGui::GetIO().MousePos = button.GetCenter();
    frame();
    frame();
    EXPECT_EQ(tooltip(), nullptr) << "not before the pointer rests";
    frame_after(widgets::kTooltipDelay);
    frame();
    ImGuiWindow* tip = tooltip();
    ASSERT_NE(tip, nullptr);
    EXPECT_GE(tip->Pos.y, button.Max.y) << "below the button";
    std::string whole = theme_menu_button_text(*app);
    std::erase(whole, ' ');
    EXPECT_EQ(drawn_text(tip->Name), whole);

    // While its menu is open the button has no tooltip.
    click(button.GetCenter());
    ASSERT_STRNE(popup(), "");
    frame_after(widgets::kTooltipDelay);
    frame();
    EXPECT_EQ(tooltip(), nullptr);
}

TEST_F(ShellMenus, TheToolSearchHintEndsWithAnEllipsisWhenItDoesNotFit) {
    start();
    app->set_locale(Locale::ZhTw);
    use_program_fonts(1.0f);
    settle_layout();
    const std::vector<DrawnGlyph> drawn = glyphs(kTopBarWindow);
    // The hint's glyphs: from its first character to the "…" after it.
    std::size_t first = 0;
    while (first < drawn.size() && drawn[first].c != U'搜') ++first;
    ASSERT_LT(first, drawn.size());
    std::size_t last = first;
    while (last < drawn.size() && drawn[last].c != kEllipsisChar) ++last;
    ASSERT_LT(last, drawn.size()) << "ends with …";
    for (std::size_t i = first; i <= last; ++i) EXPECT_LE(drawn[i].max.x, drawn[i].clip.z) << "cut through a glyph";
    EXPECT_NE(drawn[last - 1].c, U'對');
}

}  // namespace
}  // namespace tl::app::shell
