// The preferences: zoom steps, the recent files and the interface
// language, each written to the settings file at once.
#include <gtest/gtest.h>

#include "app_fakes.hpp"
#include "tl/platform/settings.hpp"

namespace tl::app {
namespace {

using i18n::Locale;
using platform::Settings;

TEST_F(AppFixture, ZoomWritesTheSettingsEvenAtTheEnds) {
    Settings settings;
    settings.font_scale = 1.3f;
    start(settings);
    // At 1.3 zoom in leaves the scale as it was, and the settings file read back still holds 1.3.
    execute_command(*app, Command::ZoomIn);
    EXPECT_EQ(app->prefs.font_scale(), 1.3f);
    EXPECT_EQ(platform::load_settings(platform::settings_file(dirs)).font_scale, 1.3f);
    // Zoom out here goes from 1.3 to 1.15, and the host is handed the theme choice together with
    // the new scale.
    execute_command(*app, Command::ZoomOut);
    EXPECT_EQ(app->prefs.font_scale(), 1.15f);
    EXPECT_EQ(host.themes.back(), (std::pair<ThemeChoice, float>{ThemeChoice::System, 1.15f}));
    execute_command(*app, Command::ZoomReset);
    EXPECT_EQ(app->prefs.settings().font_scale, 1.0f);
    EXPECT_EQ(platform::load_settings(platform::settings_file(dirs)).font_scale, 1.0f);
    // A theme change is written to the settings file as well, stored as the string dark.
    app->set_theme_choice(ThemeChoice::Dark);
    EXPECT_EQ(platform::load_settings(platform::settings_file(dirs)).theme, "dark");
}

TEST_F(AppFixture, RecentFilesKeepAtLeastOne) {
    Settings settings;
    // A limit of zero still keeps one recent file: after two opens only b.json, the later one,
    // remains.
    settings.max_recent_files = 0;
    start(settings);
    app->open_path(write_file("a.json", "1"));
    app->open_path(write_file("b.json", "2"));
    settle();
    ASSERT_EQ(app->prefs.settings().recent_files.size(), 1u);
    EXPECT_EQ(std::filesystem::path(app->prefs.settings().recent_files[0]).filename(), "b.json");
}

TEST_F(AppFixture, LocaleRenamesToolTitledTabsOnly) {
    start();
    app->open_path(write_file("a.json", "1"));
    settle();
    app->open_tool(ToolKind::Diff);
    // Switching the locale keeps the file tab's name a.json, while the diff tool's tab takes the
    // translated title.
    app->set_locale(Locale::ZhCn);
    EXPECT_EQ(app->prefs.settings().locale, "zh-CN");
    EXPECT_EQ(app->tabs.all()[0].title, "a.json");
    EXPECT_EQ(app->tabs.all()[1].title, app->texts.tr("titles.diff"));
    EXPECT_EQ(platform::load_settings(platform::settings_file(dirs)).locale, "zh-CN");
}

}  // namespace
}  // namespace tl::app
