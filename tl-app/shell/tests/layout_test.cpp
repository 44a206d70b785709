// The main layout drawn headless through the application object: where the
// panels go at each width and in focus mode, the windows on top, the tab
// strip's clicks, the menus, the side bar's filter and the status bar's
// choices, with user texts shown exactly as typed.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

#include "shell_fixture.hpp"
#include "theme/icons.hpp"
#include "theme/palette.hpp"
#include "theme/text_styles.hpp"
#include "theme/theme.hpp"
#include "tl/app/lib/text_cut.hpp"
#include "tl/platform/history.hpp"
#include "tl/platform/settings.hpp"

namespace tl::app::shell {

using core::IndentStyle;
using i18n::Locale;

namespace {

bool contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

ImU32 packed(theme::Rgb rgb) { return ImGui::ColorConvertFloat4ToU32(theme::to_vec(rgb)); }

TEST_F(ShellFixture, PanelsFollowTheWidthAndFocusMode) {
    struct Case {
        float width;
        bool focus;
        bool top_bar;
        bool side_bar;
        bool compact_menu;
    };
    for (const Case& c : {Case{900.0f, false, true, true, false}, Case{899.5f, false, true, false, true},
                          Case{1400.0f, true, false, false, false}, Case{899.5f, true, false, false, false}}) {
        SCOPED_TRACE(testing::Message() << c.width << (c.focus ? " focus" : ""));
        set_size(c.width, 700);
        start();
        app->shell.focus_mode = c.focus;
        settle_layout();
        EXPECT_EQ(shown(kTopBarWindow), c.top_bar);
        EXPECT_EQ(shown(kSideBarWindow), c.side_bar);
        // The compact tool menu's face is the active tab's title.
        EXPECT_EQ(contains(drawn_text(kTopBarWindow), "JSONParse"), c.compact_menu);

        const float top = c.top_bar ? window(kTopBarWindow)->Size.y : 0.0f;
        EXPECT_EQ(window(kTabStripWindow)->Pos.y, top);
        EXPECT_GE(window(kTabStripWindow)->Size.y, kMinBarHeight);
        ImGuiWindow* status = window(kStatusBarWindow);
        EXPECT_EQ(status->Pos.y + status->Size.y, 700.0f);
        // The toolkit places windows on whole points.
        EXPECT_EQ(status->Size.x, std::floor(c.width));

        // The page gets exactly the central area less its margin.
        const Rect central = compute_shell_layout(0, 0, c.width, 700, state.measured, c.focus).central;
        ImGuiWindow* page = window(kCentralWindow);
        EXPECT_EQ(page->Pos.x, central.x);
        EXPECT_EQ(page->Pos.y, central.y);
        EXPECT_EQ(page->Size.x, std::floor(central.width));
        EXPECT_EQ(page->Size.y, central.height);
        EXPECT_EQ(page->WorkRect.Min.x, central.x + kCentralMargin);
        EXPECT_EQ(page->WorkRect.Min.y, central.y + kCentralMargin);
        EXPECT_EQ(page->WorkRect.Max.x, std::floor(central.x + central.width) - kCentralMargin);
        EXPECT_EQ(page->ContentRegionRect.Max.y, central.y + central.height - kCentralMargin);
        EXPECT_EQ(central.x, c.side_bar ? kSideBarWidth : 0.0f);
        EXPECT_EQ(central.y, top + window(kTabStripWindow)->Size.y);
    }
}

TEST_F(ShellFixture, MainMenuStaysInsideTheWindow) {
    start();
    settle_layout();
    const std::vector<DrawnGlyph> wide = glyphs(kTopBarWindow);
    ASSERT_FALSE(wide.empty());
    // The last control's text ends near the right edge.
    EXPECT_GT(wide.back().pos.x, 1280.0f - 30.0f);
    EXPECT_LT(wide.back().pos.x, 1280.0f - 8.0f);
    EXPECT_TRUE(contains(drawn_text(kTopBarWindow), "Shortcuts"));

    // Large text in the narrowest window: the command buttons show their
    // icons alone rather than running off the edge.
    set_size(900, 600);
    ImGui::GetIO().FontGlobalScale = 1.6f;
    settle_layout();
    for (const DrawnGlyph& g : glyphs(kTopBarWindow)) EXPECT_LT(g.pos.x, 900.0f);
    EXPECT_FALSE(contains(drawn_text(kTopBarWindow), "Shortcuts"));
    EXPECT_TRUE(contains(drawn_text(kTopBarWindow), "Recent"));
}

TEST_F(ShellFixture, FocusModeButtonLeavesFocusModeOnlyWithATab) {
    start();
    app->shell.focus_mode = true;
    settle_layout();
    EXPECT_TRUE(contains(drawn_text(kStatusBarWindow), "Focusmode"));
    click(find_text(kStatusBarWindow, "Focusmode"));
    EXPECT_FALSE(app->shell.focus_mode);
    frame();
    EXPECT_TRUE(shown(kTopBarWindow));

    app->shell.focus_mode = true;
    app->close_tab(0);
    settle_layout();
    EXPECT_EQ(drawn_text(kStatusBarWindow), "Notabisopen");
}

TEST_F(ShellFixture, WindowsDrawInOrderWithTranslatedTitlesAndCloseControls) {
    start();
    app->shell.shortcuts_open = app->shell.settings_open = app->shell.about_open = true;
    settle_layout();
    ImGuiWindow* shortcuts = window("Shortcuts");
    ImGuiWindow* settings = window("Settings");
    ImGuiWindow* about = window("About");
    ASSERT_TRUE(shortcuts && settings && about);
    EXPECT_LT(shortcuts->BeginOrderWithinContext, settings->BeginOrderWithinContext);
    EXPECT_LT(settings->BeginOrderWithinContext, about->BeginOrderWithinContext);
    EXPECT_FALSE(shortcuts->Flags & ImGuiWindowFlags_NoResize);
    EXPECT_TRUE(settings->Flags & ImGuiWindowFlags_NoResize);
    EXPECT_FALSE(about->Flags & ImGuiWindowFlags_NoResize);

    // The close control of the window on top clears its flag only.
    const ImRect title = about->TitleBarRect();
    const float button = ImGui::GetFontSize();
    click(ImVec2(title.Max.x - ImGui::GetStyle().FramePadding.x - button * 0.5f, title.GetCenter().y));
    EXPECT_FALSE(app->shell.about_open);
    EXPECT_TRUE(app->shell.shortcuts_open && app->shell.settings_open);
    EXPECT_FALSE(shown("About"));
    EXPECT_TRUE(shown("Settings"));

    // Another language renames the windows at the next frame.
    app->set_locale(Locale::ZhCn);
    frame();
    EXPECT_FALSE(shown("Shortcuts"));
    EXPECT_TRUE(shown("快捷键"));
    EXPECT_TRUE(shown("设置"));
}

TEST_F(ShellFixture, WindowBodies) {
    start();
    app->shell.settings_open = true;
    settle_layout();
    const std::string settings = drawn_text("Settings");
    EXPECT_TRUE(contains(settings, "Theme?SystemLanguage?EnglishFontsize85%100%115%130%Settingsaresaved")) << settings;
    click(find_text("Settings", "130%"));
    EXPECT_EQ(app->prefs.font_scale(), 1.3f);
    EXPECT_EQ(platform::load_settings(platform::settings_file(dirs)).font_scale, 1.3f);
    EXPECT_EQ(host.themes.back(), (std::pair<ThemeChoice, float>{ThemeChoice::System, 1.3f}));
    click(find_text("Settings", "System"));
    click(find_text(popup(), "Dark"));
    EXPECT_EQ(app->prefs.theme(), ThemeChoice::Dark);
    EXPECT_EQ(platform::load_settings(platform::settings_file(dirs)).theme, "dark");
    click(find_text("Settings", "English"));
    EXPECT_EQ(drawn_text(popup()), "????????English");  // the default font has no Chinese glyphs
    click(find_text(popup(), "English"));
    EXPECT_EQ(platform::load_settings(platform::settings_file(dirs)).locale, "en-US");

    app->shell.settings_open = false;
    app->shell.shortcuts_open = true;
    settle_layout();
    const std::string rows = drawn_text("Shortcuts");
    for (std::string_view part : {"NewtabCtrl+T", "FindCtrl+F", "SaveasCtrl+Shift+S", "Settings?", "About?",
                                  "FocusmodeF11", "ShortcutsCtrl+/"}) {
        EXPECT_TRUE(contains(rows, part)) << part << " in " << rows;
    }

    app->shell.shortcuts_open = false;
    app->shell.about_open = true;
    settle_layout();
    const std::string about = drawn_text("About");
    EXPECT_TRUE(contains(about, "TravloVersion1.1.1Desktopruntime:")) << about;
    EXPECT_TRUE(contains(about, "JSONparsingandformattingexplainedPaste")) << about;
}

TEST_F(ShellFixture, TabStripShowsTitlesAsTypedAndAppliesClicks) {
    set_size(899.5f, 700);
    start();
    tab().title = "%s##x";
    app->tabs.open(ToolKind::Parse, "B", IndentStyle::TwoSpaces, false);
    app->tabs.open(ToolKind::Parse, "C", IndentStyle::TwoSpaces, false);
    app->tabs.activate(0);
    settle_layout();
    // Neither a format nor an identifier: the title shows whole everywhere.
    // (The bar's own new-tab button is read first, then the row of tabs.)
    EXPECT_EQ(drawn_text(kTabStripWindow), "?%s##x?B?C?");
    EXPECT_TRUE(contains(drawn_text(kStatusBarWindow), "%s##x"));
    EXPECT_TRUE(contains(drawn_text(kTopBarWindow), "%s##x"));

    // C's close button: C goes and position min(2, 3 - 2) = 1 becomes active.
    click(find_text(kTabStripWindow, "?", 3));
    ASSERT_EQ(app->tabs.all().size(), 2u);
    EXPECT_EQ(app->tabs.active()->title, "B");
    click(find_text(kTabStripWindow, "%s##x"));
    EXPECT_EQ(app->tabs.active_index(), 0u);
    // The new-tab button, after the row.
    click(find_text(kTabStripWindow, "?", 0));
    EXPECT_EQ(app->tabs.all().size(), 3u);
    EXPECT_EQ(app->tabs.active_index(), 2u);

    tab().changed = true;
    frame();
    EXPECT_TRUE(contains(drawn_text(kTabStripWindow), "JSONParse?"));
}

TEST_F(ShellFixture, SideBarNarrowsWithTheSearchTextInTheSameFrame) {
    start();
    settle_layout();
    EXPECT_TRUE(contains(drawn_text(kSideBarWindow), "JSONDiff"));
    app->shell.tool_filter = "  YAML ";
    frame();
    frame();
    const std::string side = drawn_text(kSideBarWindow);
    EXPECT_TRUE(contains(side, "Travlo")) << side;
    EXPECT_TRUE(contains(side, "Converters?FormatConverter")) << side;
    EXPECT_FALSE(contains(side, "JSONDiff")) << side;
    EXPECT_FALSE(contains(side, "Coretools")) << side;
    click(find_text(kSideBarWindow, "FormatConverter"));
    EXPECT_EQ(app->tabs.active()->tool, ToolKind::Convert);
    EXPECT_EQ(app->shell.tool_filter, "  YAML ");
}

TEST_F(ShellFixture, TopBarMenusShowNamesAsTypedAndActAfterDrawing) {
    set_size(899.5f, 700);
    start();
    settle_layout();
    click(find_text(kTopBarWindow, "Recentfiles"));
    EXPECT_EQ(drawn_text(popup()), "Norecentfiles");

    const auto one = write_file("one/a.json", "[1]");
    const auto two = write_file("two/a.json", "[2]");
    const auto odd = write_file("%d##y.json", "[3]");
    app->prefs.settings_mut().recent_files = {path_text(one), path_text(two), path_text(odd)};
    // The open popup grows to its new entries at the next frame.
    frame();
    frame();
    EXPECT_EQ(drawn_text(popup()), "a.jsona.json%d##y.json");
    // The second entry of the same name opens its own path.
    click(find_text(popup(), "a.json", 1));
    settle();  // the file opens once it has been read
    frame();
    EXPECT_EQ(app->tabs.active()->file_path, two);
    EXPECT_EQ(app->prefs.settings().recent_files.front(), path_text(two));

    // The compact tool menu lists the nine tools, not the home page.
    click(find_text(kTopBarWindow, "a.json"));
    const std::string tools = drawn_text(popup());
    EXPECT_TRUE(contains(tools, "JSONParse")) << tools;
    EXPECT_TRUE(contains(tools, "EncodingTools")) << tools;
    EXPECT_FALSE(contains(tools, "Travlo")) << tools;
    click(find_text(popup(), "JSONDiff"));
    EXPECT_EQ(app->tabs.active()->tool, ToolKind::Diff);
}

// The main menu's command buttons: the file buttons run their command, a
// window's button opens its window and leaves an open one open.
TEST_F(ShellFixture, MainMenuButtonsRunTheirCommandOrOpenTheirWindow) {
    set_size(1600, 800);
    start();
    settle_layout();
    click(find_text(kTopBarWindow, "Open"));
    EXPECT_EQ(dialogs.opens, 1);
    // Save asks like save as while the tab has no file, then writes to it.
    const auto target = home.path() / "saved.json";
    dialogs.save_answer = target;
    tab().input.edit() = "[1]";
    click(find_text(kTopBarWindow, "Save"));
    EXPECT_EQ(dialogs.saves, 1);
    settle();  // the tab takes the path once the file is written
    EXPECT_EQ(tab().file_path, target);
    click(find_text(kTopBarWindow, "Save"));
    EXPECT_EQ(dialogs.saves, 1);
    click(find_text(kTopBarWindow, "Saveas"));
    EXPECT_EQ(dialogs.saves, 2);
    for (auto [text, flag] :
         {std::pair{"Settings", &ShellFlags::settings_open}, std::pair{"About", &ShellFlags::about_open},
          std::pair{"Shortcuts", &ShellFlags::shortcuts_open}}) {
        click(find_text(kTopBarWindow, text));
        EXPECT_TRUE(app->shell.*flag) << text;
        click(find_text(kTopBarWindow, text));
        EXPECT_TRUE(app->shell.*flag) << text;
    }
}

TEST_F(ShellFixture, IndentChoiceWritesTheSettingsAndFormatsAgain) {
    start();
    tab().input.edit() = R"({"b":1})";
    settle_layout();
    EXPECT_EQ(drawn_text(kStatusBarWindow).substr(0, 19), "JSONParse7.00B2Sort");
    click(find_text(kStatusBarWindow, "2"));
    click(find_text(popup(), "4"));
    EXPECT_EQ(tab().indent, IndentStyle::FourSpaces);
    EXPECT_EQ(platform::load_settings(platform::settings_file(dirs)).indent_size, 4);
    settle();
    EXPECT_EQ(tab().output.str(), "{\n    \"b\": 1\n}");

    // The same entry again: written and formatted once more.
    std::filesystem::remove(platform::settings_file(dirs));
    const std::uint64_t version = tab().output_version;
    frame();  // the bar shows the new output's size ("14.00 B") too
    click(find_text(kStatusBarWindow, "4Sort"));
    click(find_text(popup(), "4"));
    EXPECT_TRUE(std::filesystem::exists(platform::settings_file(dirs)));
    settle();
    EXPECT_GT(tab().output_version, version);

    click(find_text(kStatusBarWindow, "Sortkeys"));
    EXPECT_TRUE(tab().sort_keys);
    EXPECT_TRUE(platform::load_settings(platform::settings_file(dirs)).sort_keys);
}

TEST_F(ShellFixture, TheTabStripScrollsSidewaysAndKeepsTheActiveTabInView) {
    set_size(900, 700);
    ImGui::GetIO().FontGlobalScale = 1.3f;
    start();
    tab().title = "First";
    for (int i = 1; i <= 24; ++i) {
        app->tabs.open(ToolKind::Parse, "Tab" + std::to_string(i), IndentStyle::TwoSpaces, false);
    }
    settle_layout();
    // The newest tab, active, is in view, and so is the new-tab button.
    ImGuiWindow* strip = window(kTabStripWindow);
    const auto in_view = [&](std::string_view text) {
        const std::optional<ImVec2> at = find_text(kTabStripWindow, text);
        return at && at->x >= strip->Pos.x && at->x < strip->Pos.x + strip->Size.x - 8.0f;
    };
    EXPECT_TRUE(in_view("Tab24"));
    EXPECT_FALSE(in_view("Tab2?"));
    const std::optional<ImVec2> plus = find_text(kTabStripWindow, "?", 0);
    ASSERT_TRUE(plus.has_value());
    EXPECT_LT(plus->x, 900.0f - 8.0f);
    // Another active tab is brought into view.
    app->tabs.activate(2);
    settle_layout();
    EXPECT_TRUE(in_view("Tab2?"));
    EXPECT_FALSE(in_view("Tab24"));
    // The wheel scrolls the row; the choice stands until the active tab changes.
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = *find_text(kTabStripWindow, "Tab2?");
    for (int i = 0; i < 20; ++i) {
        io.MouseWheel = -1.0f;
        frame();
    }
    io.MouseWheel = 0.0f;
    settle_layout();
    EXPECT_TRUE(in_view("Tab24"));
    // A click on the new-tab button adds a tab, active and in view, with
    // the first tab active before and no input after the click.
    app->tabs.activate(0);
    settle_layout();
    EXPECT_FALSE(in_view("JSONParse"));
    click_once(find_text(kTabStripWindow, "?", 0));
    EXPECT_EQ(app->tabs.all().size(), 26u);
    EXPECT_TRUE(in_view("JSONParse"));
    // The new-tab command, before the strip is drawn, too.
    app->tabs.activate(0);
    settle_layout();
    execute_command(*app, Command::NewTab);
    bool again = frame();
    for (int i = 0; again && i < 10; ++i) again = frame();
    EXPECT_EQ(app->tabs.active_index(), 26u);
    EXPECT_TRUE(in_view("JSONParse"));
}

TEST_F(ShellFixture, AHugeTitleIsCutWhereverItIsShownAndKeptWhole) {
    // A history entry with a 60,000,000-character title, listed and then
    // restored into a tab: the history page, the tab strip, the status bar
    // and the page's heading draw it cut, and the buttons at the right
    // ends of the bars stay in the window (900 points wide, 130 %).
    set_size(900, 700);
    ImGui::GetIO().FontGlobalScale = 1.3f;
    start();
    const std::string huge(60'000'000, 'W');
    {
        auto store = platform::HistoryStore::open_default(dirs);
        ASSERT_TRUE(store);
        ASSERT_TRUE(store->add("parse", huge, "[1]", 10));
    }
    app->open_tool(ToolKind::History);
    settle_layout();
    settle();  // the rows come from the history thread
    settle_layout();
    ASSERT_EQ(app->history.rows().size(), 1u);
    EXPECT_LT(drawn_text(kCentralWindow).size(), kMaxLabelChars);
    EXPECT_TRUE(contains(drawn_text(kCentralWindow), "WWW"));

    app->restore_history_record(app->history.rows()[0]);
    settle();
    EXPECT_EQ(tab().title.size(), huge.size());  // kept whole
    app->shell.focus_mode = true;
    settle_layout();
    EXPECT_LT(drawn_text(kTabStripWindow).size(), kMaxLabelChars + 16);
    EXPECT_LT(drawn_text(kStatusBarWindow).size(), 400u);
    for (const auto& [panel, text] :
         {std::pair{kStatusBarWindow, "Focus mode"}, std::pair{kStatusBarWindow, "Sort keys"},
          std::pair{kCentralWindow, "Copy result"}}) {
        std::string glyphs(text);
        std::erase(glyphs, ' ');
        const std::optional<ImVec2> start = find_text(panel, glyphs);
        ASSERT_TRUE(start.has_value()) << text;
        EXPECT_LE(start->x + ImGui::CalcTextSize(text).x, 900.0f) << text;
    }
    // The heading's title gives way to the buttons, not the other way round.
    EXPECT_TRUE(contains(drawn_text(kCentralWindow), "WWW"));
}

TEST_F(ShellFixture, TheSettingsWindowStaysOnScreenAfterItsLanguageMenu) {
    start();
    app->shell.settings_open = true;
    settle_layout();
    click(find_text("Settings", "English"));
    ASSERT_STRNE(popup(), "");
    // As the window's loop draws it: the pointer arrives and presses, is
    // released (the language is chosen), one more frame, then only the
    // frames the layout asks for; nothing moves the pointer afterwards.
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = *find_text(popup(), "????", 0);  // 简体中文: no glyphs in the test font
    io.MouseDown[0] = true;
    frame();
    io.MouseDown[0] = false;
    frame();
    ASSERT_EQ(app->texts.locale(), Locale::ZhCn);
    bool again = frame();
    for (int i = 0; again && i < 10; ++i) again = frame();
    ImGuiWindow* settings = window("设置");
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->Active && !settings->Hidden);
}

TEST_F(ShellFixture, StrongTextTakesTheTextColourAndKeepsTheBlankBetweenWords) {
    for (bool dark : {false, true}) {
        ImGui::GetStyle() = theme::make_style(dark);
        start();
        settle_layout();
        EXPECT_GT(vertices_of(kSideBarWindow, packed(theme::palette::text.pick(dark))), 0);
        // Not pure black (pure white is the dark theme's selection stroke).
        if (!dark) {
            EXPECT_EQ(vertices_of(kSideBarWindow, IM_COL32(0, 0, 0, 255)), 0);
        }
        // "Core tools": each glyph one pixel bolder and one pixel further on,
        // so the blank keeps its width beside the heavier strokes.
        const std::optional<ImVec2> e = find_text(kSideBarWindow, "Coretools");
        ASSERT_TRUE(e.has_value());
        const std::vector<DrawnGlyph> drawn = glyphs(kSideBarWindow);
        const auto at = [&](std::size_t k) {
            for (std::size_t i = 0; i + 8 < drawn.size(); ++i) {
                if (drawn[i].c == 'C' && drawn[i + 4].c == 't' && drawn[i + 5].c == 'o') return drawn[i + k].pos.x;
            }
            return -1.0f;
        };
        ImFont* font = ImGui::GetFont();
        const float gap = at(4) - at(3);  // from "e" to "t"
        EXPECT_GE(gap, font->GetCharAdvance('e') + font->GetCharAdvance(' ') + 2.0f);
        app.reset();
    }
}

TEST_F(ShellFixture, OpenedWindowsHideNoneOfTheOthersCompletely) {
    struct Case {
        ImVec2 size;
        float scale;  // 0: the toolkit's font
    };
    for (const Case& c : {Case{ImVec2(1280, 800), 0.0f}, Case{ImVec2(900, 600), 0.0f}, Case{ImVec2(900, 600), 1.3f},
                          Case{ImVec2(1280, 800), 1.0f}}) {
        SCOPED_TRACE(testing::Message() << c.size.x << " " << c.scale);
        set_size(c.size.x, c.size.y);
        if (c.scale > 0.0f) use_program_fonts(c.scale);
        start();
        // Each opens on top of those open before it.
        for (bool* flag : {&app->shell.settings_open, &app->shell.about_open, &app->shell.shortcuts_open}) {
            *flag = true;
            settle_layout();
        }
        std::vector<ImGuiWindow*> open;
        for (const char* title : {"Settings", "About", "Shortcuts"}) {
            ImGuiWindow* w = window(title);
            ASSERT_NE(w, nullptr) << title;
            EXPECT_TRUE(w->Active && !w->Hidden) << title;
            // Within the window.
            EXPECT_GE(w->Pos.x, 0.0f) << title;
            EXPECT_GE(w->Pos.y, 0.0f) << title;
            EXPECT_LE(w->Pos.x + w->Size.x, c.size.x) << title;
            EXPECT_LE(w->Pos.y + w->Size.y, c.size.y) << title;
            open.push_back(w);
        }
        // Windows opened later, drawn on top, leave part of each earlier
        // one's title bar in sight (at least as wide as the bar is high):
        // it can be found and brought forward.
        const auto rect = [](const ImGuiWindow* w) { return Rect{w->Pos.x, w->Pos.y, w->Size.x, w->Size.y}; };
        for (std::size_t i = 0; i < open.size(); ++i) {
            std::vector<Rect> front;
            for (std::size_t j = i + 1; j < open.size(); ++j) front.push_back(rect(open[j]));
            const float title = open[i]->TitleBarHeight();
            EXPECT_GE(title_in_sight(rect(open[i]), front, title), title) << open[i]->Name;
        }
        // The next size starts with no remembered places.
        app.reset();
        state = ShellState{};
        ImGui::DestroyContext();
        widgets::testing::start_test_context(ImVec2(1280, 800));
    }
}

TEST_F(ShellFixture, ShortcutTextsAreDrawnWhole) {
    start();
    for (float scale : {0.85f, 1.0f, 1.15f, 1.3f}) {
        SCOPED_TRACE(scale);
        // A window that has not been open before, at this text size.
        ImGui::DestroyContext();
        widgets::testing::start_test_context(ImVec2(1280, 800));
        state = ShellState{};
        use_program_fonts(scale);
        app->shell.shortcuts_open = true;
        settle_layout();
        const std::vector<DrawnGlyph> drawn = glyphs("Shortcuts");
        ASSERT_TRUE(contains(drawn_text("Shortcuts"), "Ctrl+Shift+C"));
        // No glyph of a row in sight comes within a pixel of the right edge
        // of its cell: a glyph's ink may reach a pixel past its advance at
        // some sizes, and the renderer's scissor counts whole pixels.
        for (const DrawnGlyph& g : drawn) {
            if (g.max.y > g.clip.w) continue;
            const float right = std::floor(g.clip.x) + std::floor(g.clip.z - g.clip.x);
            std::string c;
            unicode::append_utf8(c, g.c);
            EXPECT_LE(g.max.x + 1.0f, right) << c << " at " << g.pos.x;
        }
    }
}

TEST_F(ShellFixture, NothingLeavesTheNarrowestWindowAtAnyTextSizeOrLanguage) {
    set_size(900, 600);
    start();
    app->tabs.open(ToolKind::Parse, std::string(100, 'n') + ".json", IndentStyle::TwoSpaces, false);
    const auto inside = [&](const char* panel, bool whole) {
        for (const DrawnGlyph& g : glyphs(panel)) {
            EXPECT_LE(g.max.x, 900.0f) << panel;
            EXPECT_LE(g.max.y, 600.0f) << panel;
            // Not cut by the edge of the area that holds it either.
            if (whole) {
                EXPECT_LE(g.max.x, g.clip.z + 0.5f) << panel << " " << static_cast<unsigned>(g.c);
            }
        }
    };
    for (Locale locale : {Locale::ZhCn, Locale::ZhTw, Locale::EnUs}) {
        app->set_locale(locale);
        for (float scale : {0.85f, 1.0f, 1.3f}) {
            SCOPED_TRACE(testing::Message() << static_cast<int>(locale) << " " << scale);
            use_program_fonts(scale);
            for (bool focus : {false, true}) {
                app->shell.focus_mode = focus;
                settle_layout();
                inside(kTopBarWindow, false);
                inside(kTabStripWindow, false);
                inside(kStatusBarWindow, true);
                inside(kSideBarWindow, true);
                inside(kCentralWindow, false);
            }
            app->shell.focus_mode = false;
            // The home page's buttons and the convert page's option rows.
            for (ToolKind tool : {ToolKind::Home, ToolKind::Convert}) {
                app->open_tool(tool);
                settle_layout();
                inside(kCentralWindow, true);
            }
            app->tabs.activate(1);
            // The three windows, each within the window.
            app->shell.shortcuts_open = app->shell.settings_open = app->shell.about_open = true;
            settle_layout();
            for (std::string_view key :
                 {"desktop.commands.shortcuts", "desktop.settings.title", "desktop.about.title"}) {
                const ImGuiWindow* w = window(app->texts.tr(key).c_str());
                ASSERT_TRUE(w != nullptr && w->Active && !w->Hidden) << key;
                EXPECT_GE(w->Pos.x, 0.0f) << key;
                EXPECT_GE(w->Pos.y, 0.0f) << key;
                EXPECT_LE(w->Pos.x + w->Size.x, 900.0f) << key;
            }
            app->shell.shortcuts_open = app->shell.settings_open = app->shell.about_open = false;
        }
    }
}

TEST_F(ShellFixture, HoveredAndPressedItemsTakeTheAccentFrame) {
    for (bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        ImGui::GetStyle() = theme::make_style(dark);
        const ImU32 accent = packed(theme::palette::accent.pick(dark));
        start();
        settle_layout();
        EXPECT_EQ(vertices_of(kTopBarWindow, accent), 0);
        // A button under the pointer, then held: framed in the accent.
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = *find_text(kTopBarWindow, "Open");
        frame();
        EXPECT_GT(vertices_of(kTopBarWindow, accent), 0);
        io.MouseDown[0] = true;
        frame();
        EXPECT_GT(vertices_of(kTopBarWindow, accent), 0);
        io.MouseDown[0] = false;
        io.MousePos = ImVec2(-100, -100);
        frame();
        EXPECT_EQ(vertices_of(kTopBarWindow, accent), 0);
        // Our own text field (the tool search).
        io.MousePos = *find_text(kTopBarWindow, "Searchtools");
        frame();
        EXPECT_GT(vertices_of(kTopBarWindow, accent), 0);
        io.MousePos = ImVec2(-100, -100);
        frame();
        // A drop-down and a check box, in the status bar.
        io.MousePos = *find_text(kStatusBarWindow, "2");
        frame();
        EXPECT_GT(vertices_of(kStatusBarWindow, accent), 0);
        // The check box's box, left of its label.
        io.MousePos = *find_text(kStatusBarWindow, "Sortkeys");
        io.MousePos.x -= ImGui::GetFrameHeight();
        frame();
        EXPECT_GT(vertices_of(kStatusBarWindow, accent), 0);
        io.MousePos = ImVec2(-100, -100);
        frame();
        // The open drop-down keeps its face framed.
        click(find_text(kStatusBarWindow, "2"));
        io.MousePos = ImVec2(-100, -100);
        frame();
        EXPECT_STRNE(popup(), "");
        EXPECT_GT(vertices_of(kStatusBarWindow, accent), 0);
        press_key(ImGuiKey_Escape);
        // So does a menu button while its menu is open.
        click(find_text(kTopBarWindow, "System"));
        io.MousePos = ImVec2(-100, -100);
        frame();
        EXPECT_STRNE(popup(), "");
        EXPECT_GT(vertices_of(kTopBarWindow, accent), 0);
        press_key(ImGuiKey_Escape);
        app.reset();
    }
}

TEST_F(ShellFixture, SelectedItemsKeepTheirFillUnderThePointerAndTakeTheSelectionStroke) {
    ImGui::GetStyle() = theme::make_style(true);
    const ImU32 fill = ImGui::GetColorU32(ImGuiCol_Header);
    const ImU32 hovered_fill = ImGui::GetColorU32(ImGuiCol_HeaderHovered);
    const ImU32 stroke = packed(theme::palette::selection_stroke.dark);
    start();
    app->tabs.open(ToolKind::Parse, "Second", IndentStyle::TwoSpaces, false);
    settle_layout();
    // The active tab and the side bar's entry of its tool.
    for (const auto& [panel, text] : {std::pair{kTabStripWindow, "Second"}, std::pair{kSideBarWindow, "JSONParse"}}) {
        SCOPED_TRACE(panel);
        ImGui::GetIO().MousePos = ImVec2(-100, -100);
        frame();
        EXPECT_GT(vertices_of(panel, fill), 0);
        EXPECT_GT(vertices_of(panel, stroke), 0);
        ImGui::GetIO().MousePos = *find_text(panel, text);
        frame();
        EXPECT_GT(vertices_of(panel, fill), 0);
        EXPECT_EQ(vertices_of(panel, hovered_fill), 0);
        EXPECT_GT(vertices_of(panel, stroke), 0);
    }
    // An entry that is not selected takes the hover fill.
    ImGui::GetIO().MousePos = *find_text(kSideBarWindow, "JSONDiff");
    frame();
    EXPECT_GT(vertices_of(kSideBarWindow, hovered_fill), 0);
}

TEST_F(ShellFixture, DropDownsShowEveryEntry) {
    set_size(899.5f, 700);
    start();
    settle_layout();
    // The compact tool menu's nine tools, without a scroll bar.
    click(find_text(kTopBarWindow, "JSONParse"));
    ImGuiWindow* menu = window(popup());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->ScrollMax.y, 0.0f);
    EXPECT_TRUE(contains(drawn_text(popup()), "EncodingTools"));
    // The last entry's text lies inside the menu's frame.
    const std::optional<ImVec2> last = find_text(popup(), "EncodingTools");
    ASSERT_TRUE(last.has_value());
    for (const DrawnGlyph& g : glyphs(popup())) {
        if (g.pos.y >= last->y) {
            EXPECT_LT(g.max.y, menu->Rect().Max.y);
        }
    }
}

TEST_F(ShellFixture, EscapeClosesTheOpenMenuAndAClickOutsideActsOnNothingElse) {
    start();
    settle_layout();
    for (const char* face : {"System", "English", "Recentfiles", "2"}) {
        SCOPED_TRACE(face);
        const char* panel = std::string_view(face) == "2" ? kStatusBarWindow : kTopBarWindow;
        click(find_text(panel, face));
        ASSERT_STRNE(popup(), "");
        press_key(ImGuiKey_Escape);
        EXPECT_STREQ(popup(), "");
    }
    // A click outside a menu closes it; the button beneath does nothing.
    click(find_text(kTopBarWindow, "System"));
    ASSERT_STRNE(popup(), "");
    const std::size_t tabs = app->tabs.all().size();
    click(find_text(kTabStripWindow, "?", 0));  // the new-tab button
    EXPECT_STREQ(popup(), "");
    EXPECT_EQ(app->tabs.all().size(), tabs);
}

// The triangles a window and its active child windows drew whole in one
// colour (a stroke's own, not the faded edges of a smoothed line).
using Triangle = std::array<ImVec2, 3>;
void triangles_of(const ImGuiWindow* w, ImU32 color, std::vector<Triangle>& out) {
    const ImDrawList* list = w->DrawList;
    for (const ImDrawCmd& cmd : list->CmdBuffer) {
        for (unsigned k = cmd.IdxOffset; k + 2 < cmd.IdxOffset + cmd.ElemCount; k += 3) {
            Triangle t;
            bool whole = true;
            for (unsigned j = 0; j < 3; ++j) {
                const ImDrawVert& v =
                    list->VtxBuffer[static_cast<int>(list->IdxBuffer[static_cast<int>(k + j)] + cmd.VtxOffset)];
                whole = whole && v.col == color;
                t[j] = v.pos;
            }
            if (whole) out.push_back(t);
        }
    }
    for (const ImGuiWindow* child : w->DC.ChildWindows) {
        if (child->Active) triangles_of(child, color, out);
    }
}

ImRect bounds(const Triangle& t) {
    ImRect r(t[0], t[0]);
    r.Add(t[1]);
    r.Add(t[2]);
    return r;
}

TEST_F(ShellFixture, StrokesLieOnWholePixels) {
    struct Case {
        bool dark;
        float scale;
        Locale locale;
        float width;
    };
    for (const Case& c : {Case{false, 1.0f, Locale::ZhCn, 1600.0f}, Case{true, 1.3f, Locale::EnUs, 899.0f},
                          Case{false, 0.85f, Locale::ZhTw, 900.0f}, Case{true, 1.15f, Locale::ZhCn, 1280.0f}}) {
        SCOPED_TRACE(testing::Message() << c.dark << " " << c.scale << " " << static_cast<int>(c.locale) << " "
                                        << c.width);
        set_size(c.width, 700);
        ImGui::GetStyle() = theme::make_style(c.dark);
        start();
        app->set_locale(c.locale);
        use_program_fonts(c.scale);
        app->tabs.open(ToolKind::Parse, "second.json", IndentStyle::TwoSpaces, false);
        tab().changed = true;
        // A title of fractional width before the row's other items.
        app->shell.focus_mode = false;
        settle_layout();
        const ImU32 stroke = packed(theme::palette::stroke.pick(c.dark));
        std::vector<const char*> panels = {kTopBarWindow, kTabStripWindow, kStatusBarWindow, kCentralWindow};
        if (is_wide_layout(c.width)) panels.push_back(kSideBarWindow);
        for (const char* panel : panels) {
            SCOPED_TRACE(panel);
            std::vector<Triangle> strokes;
            triangles_of(window(panel), stroke, strokes);
            ASSERT_FALSE(strokes.empty());
            // Every corner on a pixel's edge: no stroke is spread over two
            // pixels at half strength.
            for (const Triangle& t : strokes) {
                for (const ImVec2& p : t) {
                    EXPECT_NEAR(p.x, std::round(p.x), 0.01f) << p.x << "," << p.y;
                    EXPECT_NEAR(p.y, std::round(p.y), 0.01f) << p.x << "," << p.y;
                }
            }
            // The line on the edge that faces the page: the panel's outermost
            // row (or column) of pixels.
            const ImGuiWindow* w = window(panel);
            std::optional<ImRect> edge;
            if (panel == kTopBarWindow || panel == kTabStripWindow) {
                edge = ImRect(w->Pos.x, w->Pos.y + w->Size.y - 1, w->Pos.x + w->Size.x, w->Pos.y + w->Size.y);
            } else if (panel == kStatusBarWindow) {
                edge = ImRect(w->Pos.x, w->Pos.y, w->Pos.x + w->Size.x, w->Pos.y + 1);
            } else if (panel == kSideBarWindow) {
                edge = ImRect(w->Pos.x + w->Size.x - 1, w->Pos.y, w->Pos.x + w->Size.x, w->Pos.y + w->Size.y);
            }
            if (edge) {
                EXPECT_TRUE(std::any_of(strokes.begin(), strokes.end(), [&](const Triangle& t) {
                    const ImRect b = bounds(t);
                    return b.Min.x == edge->Min.x && b.Min.y == edge->Min.y && b.Max.x == edge->Max.x &&
                           b.Max.y == edge->Max.y;
                }));
            }
        }
        app.reset();
    }
}

// The text line a drawn glyph belongs to, found by the glyph's size among
// the fonts of the text styles: its top and height, and the style.
struct GlyphLine {
    float top = 0;
    float height = 0;
    std::optional<theme::TextStyle> style;
    float middle() const { return top + height * 0.5f; }
};

GlyphLine line_of(const DrawnGlyph& g) {
    for (theme::TextStyle style : {theme::TextStyle::Small, theme::TextStyle::Heading, theme::TextStyle::Body}) {
        const ImFont* font = theme::text_font(style);
        const ImFontGlyph* glyph = font ? font->FindGlyphNoFallback(static_cast<ImWchar>(g.c)) : nullptr;
        if (glyph == nullptr) continue;
        const bool same = std::fabs((glyph->X1 - glyph->X0) - (g.max.x - g.pos.x)) < 0.01f &&
                          std::fabs((glyph->Y1 - glyph->Y0) - (g.max.y - g.pos.y)) < 0.01f;
        if (same) return {g.pos.y - glyph->Y0, font->FontSize, style};
    }
    return {};
}

TEST_F(ShellFixture, RowsOfMixedSizesShareTheirMiddle) {
    for (Locale locale : {Locale::ZhCn, Locale::EnUs}) {
        for (float scale : {0.85f, 1.0f, 1.3f}) {
            SCOPED_TRACE(testing::Message() << static_cast<int>(locale) << " " << scale);
            set_size(1600, 800);
            start();
            app->set_locale(locale);
            use_program_fonts(scale);
            app->shell.focus_mode = true;
            // The heading rows of the tool frame and of the convert page: the
            // description and the buttons on the heading's middle.
            for (ToolKind tool : {ToolKind::Parse, ToolKind::Convert}) {
                SCOPED_TRACE(static_cast<int>(tool));
                app->open_tool(tool);
                settle_layout();
                std::vector<GlyphLine> lines;
                for (const DrawnGlyph& g : glyphs(kCentralWindow)) lines.push_back(line_of(g));
                const auto heading = std::find_if(lines.begin(), lines.end(), [](const GlyphLine& l) {
                    return l.style == theme::TextStyle::Heading;
                });
                ASSERT_NE(heading, lines.end());
                std::set<theme::TextStyle> styles;
                for (const GlyphLine& line : lines) {
                    if (!line.style || line.top > heading->top + heading->height) continue;
                    styles.insert(*line.style);
                    EXPECT_NEAR(line.middle(), heading->middle(), 1.0f) << static_cast<int>(*line.style);
                }
                EXPECT_TRUE(styles.contains(theme::TextStyle::Small));
                if (tool == ToolKind::Parse) {
                    EXPECT_TRUE(styles.contains(theme::TextStyle::Body));
                }
            }
            // The status bar: every text in the small style, the focus-mode
            // button's too, on one line.
            const std::vector<DrawnGlyph> status = glyphs(kStatusBarWindow);
            ASSERT_FALSE(status.empty());
            const GlyphLine first = line_of(status.front());
            for (const DrawnGlyph& g : status) {
                const GlyphLine line = line_of(g);
                std::string c;
                unicode::append_utf8(c, g.c);
                EXPECT_EQ(line.style, theme::TextStyle::Small) << c;
                EXPECT_NEAR(line.top, first.top, 0.5f) << c;
            }
            for (std::string_view key : {"parse.sortKeys", "desktop.commands.focusMode"}) {
                std::string text = app->texts.tr(key);
                std::erase(text, ' ');
                EXPECT_TRUE(contains(drawn_text(kStatusBarWindow), text)) << key;
            }
            app.reset();
        }
    }
}

TEST_F(ShellFixture, TheTopBarKeepsEveryControlInTheWindow) {
    std::vector<char32_t> icons;
    for (theme::Icon icon :
         {theme::Icon::ThemeSystem, theme::Icon::Language, theme::Icon::Open, theme::Icon::Save, theme::Icon::SaveAs,
          theme::Icon::RecentFiles, theme::Icon::Settings, theme::Icon::Info, theme::Icon::Shortcuts}) {
        icons.push_back(theme::icon_codepoint(icon));
    }
    for (float scale : {0.85f, 1.0f, 1.3f}) {
        use_program_fonts(scale);
        for (Locale locale : {Locale::EnUs, Locale::ZhCn, Locale::ZhTw}) {
            for (float width : {850.0f, 899.0f, 900.0f, 1600.0f}) {
                SCOPED_TRACE(testing::Message() << static_cast<int>(locale) << " " << scale << " " << width);
                set_size(width, 700);
                start();
                app->set_locale(locale);
                settle_layout();
                // Nothing of the bar is drawn past the window's edges...
                const ImGuiWindow* bar = window(kTopBarWindow);
                for (const ImDrawVert& v : bar->DrawList->VtxBuffer) {
                    ASSERT_GE(v.pos.x, 0.0f);
                    ASSERT_LE(v.pos.x, width);
                }
                // ...and every control is drawn: the menu's nine controls,
                // the search field and, below 900, the compact tool menu.
                const std::vector<DrawnGlyph> drawn = glyphs(kTopBarWindow);
                const auto has = [&](char32_t c) {
                    return std::any_of(drawn.begin(), drawn.end(), [c](const DrawnGlyph& g) { return g.c == c; });
                };
                for (char32_t icon : icons) EXPECT_TRUE(has(icon)) << std::hex << static_cast<unsigned>(icon);
                std::size_t pos = 0;
                EXPECT_TRUE(has(unicode::next_char(app->texts.tr("layout.searchPlaceholder"), pos)));
                EXPECT_EQ(has(U'J'), !is_wide_layout(width));  // "JSON Parse" on the tool menu's face
                // Labels go only when they must.
                if (width == 1600.0f && locale == Locale::EnUs) {
                    EXPECT_TRUE(contains(drawn_text(kTopBarWindow), "Shortcuts"));
                }
                app.reset();
            }
        }
    }
}

TEST_F(ShellFixture, LongNamesAreCutWithAnEllipsis) {
    set_size(900, 700);
    start();
    use_program_fonts(1.3f);
    const std::string name = std::string(100, 'n') + ".json";
    app->tabs.open(ToolKind::Parse, name, IndentStyle::TwoSpaces, false);
    tab().changed = true;
    settle_layout();
    // The tab: its title cut, the mark of changes and the close button in
    // the strip's visible part, beside the sign that the first tab is cut
    // off at the strip's left edge.
    const std::vector<DrawnGlyph> strip = glyphs(kTabStripWindow);
    const std::string text = drawn_text(kTabStripWindow);
    const std::string close = theme::icon_text(theme::Icon::Close);
    const std::size_t cut = text.find("n\xE2\x80\xA6\xE2\x80\xA2" + close);
    ASSERT_NE(cut, std::string::npos) << text;
    const auto first_n = std::find_if(strip.begin(), strip.end(), [](const DrawnGlyph& g) { return g.c == U'n'; });
    ASSERT_NE(first_n, strip.end());
    for (auto g = first_n; g != strip.end(); ++g) {
        EXPECT_GE(g->pos.x, g->clip.x);
        EXPECT_LE(g->max.x, g->clip.z);
    }
    const auto sign = std::find_if(strip.begin(), strip.end(),
                                   [&](const DrawnGlyph& g) { return g.c == U'\u2026' && g.pos.x < first_n->pos.x; });
    ASSERT_NE(sign, strip.end()) << "no sign of the cut edge";
    EXPECT_GE(sign->pos.x, sign->clip.x);
    EXPECT_FALSE(contains(text, ".json"));
    // The compact tool menu's face.
    set_size(899, 700);
    settle_layout();
    const std::string top = drawn_text(kTopBarWindow);
    EXPECT_TRUE(contains(top, "nnn\xE2\x80\xA6")) << top;
    EXPECT_FALSE(contains(top, ".json"));
    app.reset();
}

}  // namespace
}  // namespace tl::app::shell
