/*
 * Tests command input and command effects. Shortcut matching and the label shown for each table
 * row are checked first. Font-scale snapping and zoom steps over the fixed scale steps come next.
 * Then commands run on a started application through execute_command: the find and replace panel,
 * the shell flag toggles, and copy-result, whose toasts and clipboard effects are read back from
 * the fixture's fakes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "app_fakes.hpp"
#include "tl/app/app/commands.hpp"
#include "tl/app/app/font_scale.hpp"

namespace tl::app {
namespace {

// As these cases expect, Ctrl must match a row exactly while an extra Shift or Alt is tolerated,
// and the first matching row wins. That is why the SaveAs row comes before Save: Ctrl+Shift+S
// would otherwise also match Save.
TEST(Shortcuts, MatchRowsInTableOrder) {
    struct Case {
        KeyEvent event;
        std::optional<Command> command;
    };
    const Case cases[] = {
        {{Key::S, true, false, false}, Command::Save},
        {{Key::S, true, true, false}, Command::SaveAs},  // not Save
        {{Key::S, true, true, true}, Command::SaveAs},   // extra Alt allowed
        {{Key::S, false, false, false}, std::nullopt},
        {{Key::F, true, false, false}, Command::Find},
        {{Key::F, false, true, true}, Command::Format},
        {{Key::F, true, true, true}, Command::Find},   // Ctrl held: Format row fails
        {{Key::F, false, true, false}, std::nullopt},  // Alt missing
        {{Key::M, false, true, true}, Command::Minify},
        {{Key::C, true, true, false}, Command::CopyResult},
        {{Key::C, true, false, false}, std::nullopt},
        {{Key::Tab, true, false, false}, Command::NextTab},
        {{Key::Equals, true, false, false}, Command::ZoomIn},
        {{Key::Minus, true, false, false}, Command::ZoomOut},
        {{Key::Digit0, true, false, false}, Command::ZoomReset},
        {{Key::Slash, true, false, false}, Command::Shortcuts},
        {{Key::F11, false, false, false}, Command::FocusMode},
        {{Key::F11, true, false, false}, std::nullopt},
        {{Key::F11, false, true, false}, Command::FocusMode},
        {{Key::T, true, false, false}, Command::NewTab},
        {{Key::W, true, false, false}, Command::CloseTab},
        {{Key::H, true, false, false}, Command::Replace},
        {{Key::O, true, false, false}, Command::Open},
        {{Key::Other, true, false, false}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(match_shortcut(c.event), c.command) << static_cast<int>(c.event.key) << " ctrl=" << c.event.ctrl
                                                      << " shift=" << c.event.shift << " alt=" << c.event.alt;
    }
    // The labels the shortcuts window shows, derived from key and
    // modifiers, in matching order; the last two commands have none.
    std::vector<std::string> labels;
    // The labels come from each row's key and modifiers, so they list the rows in the order
    // match_shortcut tries them.
    for (const CommandRow& row : kCommandTable) labels.push_back(shortcut_text(row.shortcut));
    EXPECT_EQ(labels, (std::vector<std::string>{"Ctrl+O", "Ctrl+Shift+S", "Ctrl+S", "Ctrl+Tab", "Ctrl+Shift+C",
                                                "Shift+Alt+F", "Shift+Alt+M", "Ctrl+T", "Ctrl+W", "Ctrl+F", "Ctrl+H",
                                                "Ctrl+=", "Ctrl+-", "Ctrl+0", "Ctrl+/", "F11", "", ""}));
}

// Steps are 0.85, 1.0, 1.15 and 1.3. A value is snapped to the nearest step, and a midpoint goes
// to the lower step: 1.225 gives 1.15, but 1.2251 gives 1.3. Positive values outside the range
// clamp to an end, even 1e-40. Zero, negatives, infinity and NaN give the default 1.0.
TEST(FontScale, SnapsToNearestStepWithTiesDown) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float in, out;
    };
    for (const Case& c : {Case{1.225f, 1.15f}, Case{1.2251f, 1.3f}, Case{0.925f, 0.85f}, Case{1.075f, 1.0f},
                          Case{1.1f, 1.15f}, Case{5.0f, 1.3f}, Case{0.1f, 0.85f}, Case{1e-40f, 0.85f}, Case{0.0f, 1.0f},
                          Case{-1.0f, 1.0f}, Case{inf, 1.0f}, Case{std::nanf(""), 1.0f}, Case{1.3f, 1.3f}}) {
        EXPECT_EQ(snap_font_scale(c.in), c.out) << c.in;
    }
}

// Each zoom step moves one place along the steps and stays put at 0.85 and 1.3.
TEST(FontScale, ZoomStepsStopAtTheEnds) {
    EXPECT_EQ(zoom_step_up(1.0f), 1.15f);
    EXPECT_EQ(zoom_step_up(1.3f), 1.3f);
    EXPECT_EQ(zoom_step_down(0.85f), 0.85f);
    EXPECT_EQ(zoom_step_down(1.15f), 1.0f);
    EXPECT_EQ(zoom_step_up(1.1505f), 1.3f);  // within 0.001 of 1.15
}

// ---- commands on the application object -----------------------------------

TEST_F(AppFixture, ToggleAndSearchCommands) {
    start();
    tab().search.search_text = "x";
    tab().search.replace_text = "y";
    // Replace opens the panel in replace mode and keeps the replace text already typed.
    execute_command(*app, Command::Replace);
    EXPECT_TRUE(tab().search.open && tab().search.replace_mode);
    EXPECT_EQ(tab().search.replace_text, "y");
    // Switching to Find leaves replace mode and clears the replace text, but keeps the search
    // text.
    execute_command(*app, Command::Find);
    EXPECT_TRUE(tab().search.open);
    EXPECT_FALSE(tab().search.replace_mode);
    EXPECT_EQ(tab().search.search_text.str(), "x");
    EXPECT_EQ(tab().search.replace_text, "");

    // Each command flips its shell flag, so running it twice returns the flag to false.
    for (auto [command, flag] : {std::pair{Command::FocusMode, &ShellFlags::focus_mode},
                                 std::pair{Command::Shortcuts, &ShellFlags::shortcuts_open},
                                 std::pair{Command::Settings, &ShellFlags::settings_open},
                                 std::pair{Command::About, &ShellFlags::about_open}}) {
        execute_command(*app, command);
        EXPECT_TRUE(app->shell.*flag);
        execute_command(*app, command);
        EXPECT_FALSE(app->shell.*flag);
    }
}

TEST_F(AppFixture, CopyResultReportsEachCase) {
    start();
    // A fresh tab has no output, so the toast reports nothing to copy.
    execute_command(*app, Command::CopyResult);
    EXPECT_EQ(last_toast(), app->texts.tr("messages.nothingToCopy"));
    tab().output = ResultText::made("out");
    execute_command(*app, Command::CopyResult);
    EXPECT_EQ(clipboard.copied, "out");
    EXPECT_EQ(clipboard.shared, tab().output.share());  // the tab's bytes, not a copy
    EXPECT_EQ(last_toast_kind(), ToastKind::Success);
    // What the clipboard cannot carry fails with its message, unscanned
    // here: the worker that made the result found it out.
    for (const std::string& bad : {std::string("a\0b", 3), std::string("caf\xe9")}) {
        tab().output = ResultText::made(bad);
        execute_command(*app, Command::CopyResult);
        EXPECT_EQ(last_toast(),
                  app->texts.tr("messages.copyFailed",
                                {{"message", platform::PlatformError::clipboard_conversion().display_text()}}));
        // The clipboard still holds the earlier "out", so a rejected result leaves it unchanged.
        EXPECT_EQ(clipboard.copied, "out");
    }
    tab().output = ResultText::made("out");
    clipboard.failure = "剪贴板不可用：x";
    execute_command(*app, Command::CopyResult);
    EXPECT_EQ(last_toast_kind(), ToastKind::Error);
    // Once the tab is closed, copy reports that no tab is active instead of reading a tab.
    execute_command(*app, Command::CloseTab);
    execute_command(*app, Command::CopyResult);
    EXPECT_EQ(last_toast(), app->texts.tr("desktop.messages.noActiveTab"));
    // The whole sequence must have asked the host for at least four repaints.
    EXPECT_GE(host.repaints, 4);
}

}  // namespace
}  // namespace tl::app
