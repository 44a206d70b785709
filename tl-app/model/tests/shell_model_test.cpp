// The shell's rules without a window: panel geometry, tab-strip clicks, the
// tool catalogue filter, the status bar's snapshot, texts and choices, and
// the settings window's labels.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <tuple>

#include "app_fakes.hpp"
#include "tl/app/app/command_labels.hpp"
#include "tl/app/app/font_scale.hpp"
#include "tl/app/lib/text.hpp"
#include "tl/app/shell/settings_choices.hpp"
#include "tl/app/shell/shell_layout.hpp"
#include "tl/app/shell/status_bar.hpp"
#include "tl/app/shell/tab_strip.hpp"
#include "tl/app/shell/tool_catalogue.hpp"
#include "tl/platform/settings.hpp"

namespace tl::app {

using core::IndentStyle;
using core::ParseError;
using i18n::Catalog;
using i18n::Locale;
using platform::Settings;

namespace {

// ---- panel geometry ----------------------------------------------------------

TEST(ShellLayout, PanelsTakeTheirSpaceInOrder) {
    // The layout is expected to treat a NaN width as zero wide and as narrow, which is why the
    // expected rectangles below replace it with 0.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Heights of the top bar, tab strip and status bar, in that order; the origin (10, 20) and the
    // height 700 are the same for every case.
    const BarHeights measured{40, 30, 28};
    struct Case {
        const char* name;
        float width;
        bool focus;
        bool top_bar;
        bool side_bar;
    };
    // Only a width of 900 or more without focus mode gets the side bar, and 899.5 just misses it.
    // Focus mode drops both the top bar and the side bar, even at 1600.
    const Case cases[] = {
        {"wide", 900.0f, false, true, true},           {"just below wide", 899.5f, false, true, false},
        {"not a number", nan, false, true, false},     {"focus, wide", 1600.0f, true, false, false},
        {"focus, narrow", 899.5f, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ShellLayout layout = compute_shell_layout(10, 20, c.width, 700, measured, c.focus);
        const float width = std::isnan(c.width) ? 0.0f : c.width;
        EXPECT_EQ(layout.top_bar.has_value(), c.top_bar);
        EXPECT_EQ(layout.side_bar.has_value(), c.side_bar);
        // The tab strip sits under the 40-high top bar at 20 + 40 = 60, or at the origin's 20 when
        // there is no top bar.
        const float strip_y = c.top_bar ? 60.0f : 20.0f;
        if (layout.top_bar) {
            EXPECT_EQ(*layout.top_bar, (Rect{10, 20, width, 40}));
        }
        EXPECT_EQ(layout.tab_strip, (Rect{10, strip_y, width, 30}));
        // The status bar is pinned to the bottom: 20 + 700 - 28 = 692, whatever the width.
        EXPECT_EQ(layout.status_bar, (Rect{10, 692, width, 28}));
        // The middle band runs from under the tab strip down to the status bar; in the wide case
        // that is 692 - (60 + 30) = 602.
        const float middle = 692.0f - (strip_y + 30.0f);
        if (layout.side_bar) {
            EXPECT_EQ(*layout.side_bar, (Rect{10, strip_y + 30, 200, middle}));
        }
        const float left = c.side_bar ? 200.0f : 0.0f;
        // The central area takes what the side bar leaves. In the wide case x = 10 + 200 = 210 and
        // the width is 900 - 200 = 700.
        EXPECT_EQ(layout.central, (Rect{10 + left, strip_y + 30, width - left, middle}));
    }
    EXPECT_TRUE(is_wide_layout(900.0f));
    EXPECT_FALSE(is_wide_layout(899.5f));
    EXPECT_FALSE(is_wide_layout(nan));
}

TEST(ShellLayout, BarsAreAtLeastTwentyHighAndTheCentreNeverNegative) {
    // With every measurement left at its default, each bar is reported as 20 high and the side bar
    // as 200 wide. The centre is therefore 700 - 3 × 20 = 640 high.
    const ShellLayout fresh = compute_shell_layout(0, 0, 1000, 700, BarHeights{}, false);
    EXPECT_EQ(fresh.used, (BarHeights{20, 20, 20, 200}));
    EXPECT_EQ(fresh.central.height, 640.0f);
    // Here the bars need 40 + 30 + 28 = 98 of only 50, so the centre and the side bar are clamped
    // to zero height rather than going negative. The width of 1000 keeps the side bar present.
    const ShellLayout tiny = compute_shell_layout(0, 0, 1000, 50, BarHeights{40, 30, 28}, false);
    EXPECT_EQ(tiny.central.height, 0.0f);
    EXPECT_EQ(tiny.side_bar->height, 0.0f);
}

TEST(ShellLayout, TheSideBarGrowsToItsEntriesUpToTwoFifthsOfTheWidth) {
    // The side bar width is the measured width held between 200 and two fifths of the window. So
    // 150 rises to 200, 236.5 stays, 500 in 900 stops at 360, and 500 in 2000 fits under the 800
    // cap.
    for (const auto& [measured, width, expected] :
         {std::tuple{150.0f, 900.0f, 200.0f}, std::tuple{236.5f, 900.0f, 236.5f}, std::tuple{500.0f, 900.0f, 360.0f},
          std::tuple{500.0f, 2000.0f, 500.0f}}) {
        const ShellLayout layout = compute_shell_layout(0, 0, width, 700, BarHeights{40, 30, 28, measured}, false);
        ASSERT_TRUE(layout.side_bar.has_value());
        EXPECT_EQ(layout.side_bar->width, expected) << measured << " in " << width;
        // The origin is 0, so the central area starts exactly where the side bar ends.
        EXPECT_EQ(layout.central.x, expected);
        EXPECT_EQ(layout.central.width, width - expected);
        EXPECT_EQ(layout.used.side_bar, expected);
    }
}

// ---- tab strip -----------------------------------------------------------------

class TabStripClicksTest : public AppFixture {
protected:
    // Tabs A, B, C (ids 1, 2, 3); A active.
    void three_tabs() {
        // start() is expected to leave one active tab, which is renamed A. The two tabs opened
        // next get ids 2 and 3.
        start();
        tab().title = "A";
        app->tabs.open(ToolKind::Parse, "B", IndentStyle::TwoSpaces, false);
        app->tabs.open(ToolKind::Parse, "C", IndentStyle::TwoSpaces, false);
        app->tabs.activate(0);
    }
    // Joins the titles in tab order, so one string such as "ABC" checks the whole strip at once.
    std::string titles() const {
        std::string out;
        for (const Tab& t : app->tabs.all()) out += t.title;
        return out;
    }
    // "-" marks that no tab is active.
    std::string active_title() const { return app->tabs.active() ? app->tabs.active()->title : "-"; }
};

TEST(ShellLayout, TitleBarInSightUnderTheWindowsInFront) {
    const Rect window{100, 100, 300, 200};
    // The title bar is the band y 100 to 130, x 100 to 400. In the three-window case the first
    // window hides 100 to 200 and the second 120 to 220, which merge into 100 to 220 and leave
    // 180. The third window starts at y 110, below the bar's top, so it hides nothing.
    EXPECT_EQ(title_in_sight(window, {}, 30), 300.0f);
    // Overlapping spans count once; a window that starts below the bar's
    // top or ends above its bottom hides none of it.
    EXPECT_EQ(title_in_sight(window, {{50, 50, 150, 400}, {120, 90, 100, 100}, {300, 110, 200, 200}}, 30), 180.0f);
    // This window ends at y 120, above the bar's bottom at 130, so all 300 stay in sight.
    EXPECT_EQ(title_in_sight(window, {{0, 0, 1000, 120}}, 30), 300.0f);
    EXPECT_EQ(title_in_sight(window, {{0, 0, 1000, 1000}}, 30), 0.0f);
}

TEST(ShellLayout, AnOpenedWindowLeavesTheTitleBarsOfTheOthersInSight) {
    const Rect area{0, 0, 1280, 800};
    const Rect settings{540, 280, 200, 240};
    // Away from the title bars: it keeps its place, moved into the room if
    // need be.
    EXPECT_EQ(place_opened_window({600, 330, 100, 100}, {settings}, area, 30), (Rect{600, 330, 100, 100}));
    // This window is only pulled into the area: x 1200 becomes 1280 - 200 = 1080, and y -10
    // becomes 0.
    EXPECT_EQ(place_opened_window({1200, -10, 200, 200}, {settings}, area, 30), (Rect{1080, 0, 200, 200}));
    // Over the settings window's title bar: cascaded below and right of the
    // lowest, rightmost open window.
    EXPECT_EQ(place_opened_window({380, 180, 520, 440}, {settings}, area, 30), (Rect{570, 310, 520, 440}));
    const Rect about{570, 310, 520, 440};
    // The cascade from the about window gives 600, 340. The y is then pulled up to 800 - 500 = 300
    // so the bottom stays in the area.
    EXPECT_EQ(place_opened_window({490, 150, 300, 500}, {settings, about}, area, 30), (Rect{600, 300, 300, 500}));
    // A small room pushes the cascade back up over a title bar: it goes to
    // the room's left or right edge instead.
    const Rect small{0, 0, 900, 600};
    // The cascade from 330, 150 with bar height 40 gives 370, 190. The bottom 190 + 440 = 630
    // exceeds 600, so y becomes 160, which still starts below the bar's top at 150.
    EXPECT_EQ(place_opened_window({190, 80, 520, 440}, {Rect{330, 150, 240, 300}}, small, 40),
              (Rect{370, 160, 520, 440}));
    // The cascade gives 540, 340, but pulling it back into the room gives x 500, y 100, which lies
    // over the bar at y 300 to 340 again. The expected result is the left edge, where x 0 to 400
    // clears the bar's x 500 to 800.
    EXPECT_EQ(place_opened_window({450, 100, 400, 500}, {Rect{500, 300, 300, 300}}, small, 40),
              (Rect{0, 100, 400, 500}));
    // Larger than the room: at its top-left corner.
    EXPECT_EQ(place_opened_window({0, 0, 1000, 700}, {Rect{330, 150, 240, 300}}, small, 40), (Rect{0, 0, 1000, 700}));
}

TEST_F(TabStripClicksTest, ClosingActivatesTheTabAtTheSamePlaceOrTheNewLast) {
    // Closing index 2 of A, B, C makes the new last tab, B, active; index 1 hands its place to C;
    // index 0 hands it to B. Index 3 is out of range and changes nothing.
    struct Case {
        std::size_t close;
        std::string titles;
        std::string active;
    };
    // The previously active tab (A) plays no part.
    for (const Case& c : {Case{2, "AB", "B"}, Case{1, "AC", "C"}, Case{0, "BC", "B"}, Case{3, "ABC", "A"}}) {
        SCOPED_TRACE(c.close);
        // Each pass starts a fresh app, so no case sees another case's closes.
        three_tabs();
        // The other clicks keep their defaults, which means no select and no new tab.
        apply_tab_strip_clicks(*app, {.close = c.close});
        EXPECT_EQ(titles(), c.titles);
        EXPECT_EQ(active_title(), c.active);
    }
}

TEST_F(TabStripClicksTest, ClicksApplyInOrderSelectCloseNew) {
    three_tabs();
    // Select C, close A: C moves to position 1 but position 0 becomes active.
    apply_tab_strip_clicks(*app, {.select = 2, .close = 0});
    EXPECT_EQ(active_title(), "B");
    apply_tab_strip_clicks(*app, {.close = 0});
    apply_tab_strip_clicks(*app, {.close = 0});
    // Two more closes at position 0 remove B and then C.
    EXPECT_TRUE(app->tabs.all().empty());
    EXPECT_EQ(app->tabs.active_index(), std::nullopt);
    apply_tab_strip_clicks(*app, {.close = 0});  // nothing left to close
    apply_tab_strip_clicks(*app, {.new_tab = true});
    ASSERT_EQ(app->tabs.all().size(), 1u);
    // Ids 1 to 3 were already used, so the new tab gets 4 even though the list was empty.
    EXPECT_EQ(app->tabs.all()[0].id, 4u);
    // A new tab is a Parse tool titled with that tool's translated title.
    EXPECT_EQ(app->tabs.all()[0].title, app->texts.tr("titles.parse"));
}

TEST_F(TabStripClicksTest, NewTabTakesTheSettingsIndent) {
    // An indent_size of 4 gives four spaces and 0 gives a tab. A size of 3, which is neither,
    // gives two spaces.
    for (auto [size, indent] : {std::pair<std::uint8_t, IndentStyle>{4, IndentStyle::FourSpaces},
                                {3, IndentStyle::TwoSpaces},
                                {0, IndentStyle::Tab}}) {
        Settings settings;
        settings.indent_size = size;
        settings.sort_keys = true;
        // Each pass starts the app with that settings value before the new tab is opened, so the
        // tab's indent comes from the settings.
        start(settings);
        apply_tab_strip_clicks(*app, {.new_tab = true});
        EXPECT_EQ(tab().indent, indent);
        EXPECT_TRUE(tab().sort_keys);
    }
    tab().title = "t";
    // An unchanged tab's button shows just its title.
    EXPECT_EQ(tab_button_label(tab()), "t");
    tab().changed = true;
    // A changed tab's button gets a space and a marker after its title.
    EXPECT_EQ(tab_button_label(tab()), "t \xE2\x80\xA2");
}

// ---- tool catalogue ------------------------------------------------------------------

TEST_F(AppFixture, ToolSectionsFollowTheTrimmedLowerCasedFilter) {
    start();
    // Sets the filter the way the shell does, then keeps only each returned section's tool list. A
    // dropped empty section shows up as a shorter outer vector.
    auto sections = [&](const std::string& filter) {
        app->shell.tool_filter = filter;
        std::vector<std::vector<ToolKind>> out;
        for (const ToolSection& section : tool_sections(app->texts, app->shell.tool_filter))
            out.push_back(section.tools);
        return out;
    };
    using T = ToolKind;
    // With no filter, the four sections come back in group order.
    const std::vector<std::vector<ToolKind>> all = {
        {T::Parse, T::Minify, T::Editor}, {T::Json5, T::Diff, T::JsonPath}, {T::Convert}, {T::History, T::Utilities}};
    EXPECT_EQ(sections(""), all);
    // A filter made only of blanks, including the ideographic space U+3000, counts as no filter.
    EXPECT_EQ(sections(" \t\u3000"), all);
    EXPECT_EQ(sections("yaml"), (std::vector<std::vector<ToolKind>>{{T::Convert}}));
    // "base64" matches one tool in each of two groups, so two one-tool sections come back.
    EXPECT_EQ(sections("base64"), (std::vector<std::vector<ToolKind>>{{T::Minify}, {T::Utilities}}));
    EXPECT_EQ(sections("  Diff  "), sections("diff"));
    EXPECT_EQ(sections("diff"), (std::vector<std::vector<ToolKind>>{{T::Diff}}));
    // When nothing matches, no sections come back at all, not empty ones.
    EXPECT_TRUE(sections("no such tool").empty());
    // After the locale switch, the filter matches against the Chinese-locale texts.
    app->set_locale(Locale::ZhCn);
    EXPECT_EQ(sections("对比"), (std::vector<std::vector<ToolKind>>{{T::Diff}}));
}

TEST_F(AppFixture, ToolFilterMatchesLowerCasedTitlesAndDescriptions) {
    start();
    // With an empty query, matching_tools returns the group's tools in their order.
    auto all = matching_tools(app->texts, ToolGroup::Enhance, "");
    EXPECT_EQ(all, (std::vector<ToolKind>{ToolKind::Json5, ToolKind::Diff, ToolKind::JsonPath}));
    std::size_t json_tools = 0;
    for (ToolGroup group : kToolGroups) {
        for (ToolKind tool : matching_tools(app->texts, group, "json")) {
            ++json_tools;
            // Rebuilds the text each match is checked against: translated title, a space, then the
            // description, all lowercased.
            std::string text =
                lowercase_text(app->texts.tr(tool_title_key(tool)) + " " + app->texts.tr(tool_description_key(tool)));
            EXPECT_NE(text.find("json"), std::string::npos);
        }
        // Upper-case "JSON" matches nothing, because matching_tools takes its query as given; it
        // is tool_filter_query that lowercases.
        EXPECT_TRUE(matching_tools(app->texts, group, "JSON").empty());
    }
    EXPECT_GT(json_tools, 0u);
    EXPECT_EQ(lowercase_text("ÀÉ ΣΩ ДЖ Ab"), "àé σω дж ab");
    EXPECT_EQ(tool_kind_from_key("diff"), ToolKind::Diff);
    // The key lookup is case-sensitive. Anything unknown, the empty key included, gives Parse.
    EXPECT_EQ(tool_kind_from_key("Diff"), ToolKind::Parse);
    EXPECT_EQ(tool_kind_from_key(""), ToolKind::Parse);
    // display_file_name returns the last path component; "/", which has none, is returned
    // unchanged.
    EXPECT_EQ(display_file_name("/data/a.json"), "a.json");
    EXPECT_EQ(display_file_name("/"), "/");
    // A byte that is not valid UTF-8 becomes U+FFFD in the shown name.
    EXPECT_EQ(display_file_name(std::string("/d/a\xff.json")), "a\xEF\xBF\xBD.json");
}

TEST(Text, LowerCasingCoversEveryScript) {
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"  Diff  ", "  diff  "},
        {"ÀÉ ΣΩ ДЖ Ab", "àé σω дж ab"},
        {"ＪＳＯＮ", "ｊｓｏｎ"},                          // full-width Latin
        {"ԱԲ ႠႡ ᲐᲑ", "աբ ⴀⴁ აბ"},                // Armenian, Georgian (both capitals)
        {"\U00010400\U00010401", "\U00010428\U00010429"},  // Deseret, beyond U+FFFF
        {"ΟΔΟΣ ΣΑΣ. Σ", "οδος σας. σ"},                    // final sigma ends a word only
        {"İstanbul", "i\u0307stanbul"},                    // the dot stays as a combining mark
        {"ẞ", "ß"},
        {"数据 JSON", "数据 json"},
        {"A\xff\xC0Z", "a\xff\xC0z"},  // invalid bytes pass unchanged
        {"\uFFFDX", "\uFFFDx"},
    };
    // Each input is expected to map exactly as listed; invalid bytes and an existing U+FFFD pass
    // through unchanged.
    for (const Case& c : cases) EXPECT_EQ(lowercase_text(c.in), c.out) << c.in;
    EXPECT_EQ(tool_filter_query("  Diff  "), "diff");
    // Trimming also removes the no-break space U+00A0 and the ideographic space U+3000. Full-width
    // letters are lowercased to full-width, not folded to ASCII.
    EXPECT_EQ(tool_filter_query("\u00a0ＹＡＭＬ\u3000"), "ｙａｍｌ");
}

// ---- status bar ------------------------------------------------------------------

TEST_F(AppFixture, StatusSnapshotAndTexts) {
    start();
    // The snapshot mirrors the active tab, as the checks below show: title, status, parse error,
    // byte counts, sort flag and indent.
    StatusSnapshot snapshot = status_snapshot(*app);
    EXPECT_TRUE(snapshot.present);
    EXPECT_EQ(snapshot.title, tab().title);
    EXPECT_EQ(status_text(*app, snapshot.status), "Ready");
    // With no parse error, the error text is empty.
    EXPECT_EQ(parse_error_text(*app, snapshot), "");

    // The 3 and the 14 come out as the line and the column, and the kind's name becomes the
    // message text.
    tab().parse_error = ParseError{"x", 0, 3, 14, core::ParseErrorKind::TrailingComma};
    // output_bytes counts the ten bytes of this result text.
    tab().output = ResultText::made("0123456789");
    tab().sort_keys = true;
    tab().indent = IndentStyle::Tab;
    snapshot = status_snapshot(*app);
    EXPECT_EQ(parse_error_text(*app, snapshot), "Line 3, column 14: TrailingComma");
    EXPECT_EQ(snapshot.output_bytes, 10u);
    EXPECT_TRUE(snapshot.sort_keys);
    // indent_choice_index maps the Tab style to the index whose label is "Tab".
    EXPECT_EQ(kIndentChoiceLabels[indent_choice_index(snapshot.indent)], "Tab");

    // A finished job shows its time in milliseconds, zero included.
    EXPECT_EQ(status_text(*app, JobStatus::done(0)), "0 ms");
    EXPECT_EQ(status_text(*app, JobStatus::scheduled()), app->texts.tr("status.processing"));
    // A failure shows its message as it is; "%s" is not treated as a format.
    EXPECT_EQ(status_text(*app, JobStatus::failed("失败 %s")), "失败 %s");

    // An oversized text is not kept: its input counts 0 bytes.
    set_tab_text(tab(), std::string(kMaxStoredTextBytes + 1, ' '), clock.now());
    // The text is one byte over kMaxStoredTextBytes, so it is not stored and its count reads 0.
    EXPECT_EQ(status_snapshot(*app).input_bytes, 0u);
    app->close_tab(0);
    // With no tab left, the snapshot reports nothing present.
    EXPECT_FALSE(status_snapshot(*app).present);
}

TEST_F(AppFixture, IndentAndKeySortingChoicesWriteTheSettingsAndFormatAgain) {
    start();
    // The keys are in b, a order so the output shows whether sorting is on.
    tab().input.edit() = R"({"b":1,"a":[2]})";
    const auto settings_file = platform::settings_file(dirs);
    // Index 1 is four spaces and is stored as indent_size 4. The new output appears only after
    // settle().
    choose_indent(*app, 1);
    EXPECT_EQ(tab().indent, IndentStyle::FourSpaces);
    EXPECT_EQ(platform::load_settings(settings_file).indent_size, 4);
    settle();
    // Sorting is off, so the keys stay in input order.
    EXPECT_EQ(tab().output.str(), "{\n    \"b\": 1,\n    \"a\": [\n        2\n    ]\n}");

    // The entry already chosen still writes the file and formats again.
    std::filesystem::remove(settings_file);
    // output_version shows that a new format finished even though the text would be identical.
    const std::uint64_t version = tab().output_version;
    choose_indent(*app, 1);
    EXPECT_TRUE(std::filesystem::exists(settings_file));
    settle();
    EXPECT_GT(tab().output_version, version);

    // Index 2 is the tab style, stored as size 0.
    choose_indent(*app, 2);
    EXPECT_EQ(platform::load_settings(settings_file).indent_size, 0);
    // Two requests of one generation may finish in either order: one at a time.
    settle();
    choose_sort_keys(*app, true);
    EXPECT_TRUE(platform::load_settings(settings_file).sort_keys);
    settle();
    // With sorting on, a comes before b, and the indent is one tab per level.
    EXPECT_EQ(tab().output.str(), "{\n\t\"a\": [\n\t\t2\n\t],\n\t\"b\": 1\n}");

    // Without a tab only the settings change.
    app->close_tab(0);
    choose_indent(*app, 0);
    choose_sort_keys(*app, false);
    // Index 0 is stored as size 2.
    EXPECT_EQ(platform::load_settings(settings_file).indent_size, 2);
    EXPECT_FALSE(platform::load_settings(settings_file).sort_keys);
}

// ---- settings window and shortcuts ----------------------------------------------------

TEST(SettingsChoices, LabelsReadAsPeopleExpect) {
    std::vector<std::string> labels;
    for (float step : kFontScaleSteps) labels.push_back(font_scale_label(step));
    // Each font scale step is shown as a whole percentage.
    EXPECT_EQ(labels, (std::vector<std::string>{"85%", "100%", "115%", "130%"}));
    EXPECT_TRUE(is_current_font_scale(1.15f, 1.15f));
    // is_current_font_scale compares a step against the scale in force.
    EXPECT_FALSE(is_current_font_scale(1.0f, 1.15f));
    EXPECT_EQ(locale_name(Locale::EnUs), "English");
    EXPECT_EQ(locale_name(Locale::ZhTw), "繁體中文");
    EXPECT_EQ(theme_label_key(ThemeChoice::Dark), "layout.theme.dark");
    // A value outside the enumeration falls back to the system theme's key.
    EXPECT_EQ(theme_label_key(static_cast<ThemeChoice>(7)), "layout.theme.system");
}

TEST_F(AppFixture, ChoosingTheThemeInForceStillAppliesAndWrites) {
    start();
    app->set_theme_choice(ThemeChoice::Dark);
    // Deleting the file makes the second call's write visible.
    std::filesystem::remove(platform::settings_file(dirs));
    app->set_theme_choice(ThemeChoice::Dark);
    // Choosing the theme already in force still reaches the host, so the host records two theme
    // entries.
    EXPECT_EQ(host.themes.size(), 2u);
    EXPECT_EQ(platform::load_settings(platform::settings_file(dirs)).theme, "dark");
}

TEST(CommandLabels, EveryCommandHasANameAndItsShortcut) {
    EXPECT_EQ(kCommands.size(), 18u);
    // Each command sits at the index equal to its enumeration value, so kCommands can be indexed
    // by a command.
    for (std::size_t i = 0; i < kCommands.size(); ++i) EXPECT_EQ(static_cast<std::size_t>(kCommands[i]), i);
    EXPECT_EQ(command_label_key(Command::CopyResult), "actions.copyResult");
    EXPECT_EQ(command_shortcut_text(Command::SaveAs), "Ctrl+Shift+S");
    EXPECT_EQ(command_shortcut_text(Command::FocusMode), "F11");
    // Commands without a shortcut show an em dash.
    EXPECT_EQ(command_shortcut_text(Command::Settings), "—");
    EXPECT_EQ(command_shortcut_text(Command::About), "—");
    Catalog catalogue = Catalog::load();
    for (Locale locale : i18n::kAllLocales) {
        catalogue.current = locale;
        for (Command command : kCommands) {
            const std::string_view key = command_label_key(command);
            // Every label key must translate to something other than the key itself, in every
            // locale.
            EXPECT_NE(i18n::translate(catalogue, key), key) << key;
        }
    }
}

}  // namespace
}  // namespace tl::app
