// The application object as a whole: what a fresh start holds, and a
// shortcut pressed between frames running at the next frame.
#include <gtest/gtest.h>

#include "app_fakes.hpp"
#include "tl/app/app/commands.hpp"

namespace tl::app {

using core::IndentStyle;
using platform::Settings;

namespace {

TEST_F(AppFixture, FreshStartHoldsOneActiveParseTab) {
    Settings settings;
    settings.font_scale = 1.1f;
    settings.theme = "Dark";
    settings.indent_size = 4;
    start(settings);
    ASSERT_EQ(app->tabs.all().size(), 1u);
    EXPECT_EQ(app->tabs.active_index(), 0u);
    EXPECT_EQ(tab().id, 1u);
    EXPECT_EQ(tab().title, app->texts.tr("titles.parse"));
    EXPECT_EQ(tab().indent, IndentStyle::FourSpaces);
    EXPECT_EQ(tab().converter_key, "yaml");
    EXPECT_FALSE(tab().convert_options.empty());
    EXPECT_EQ(app->tabs.next_id(), 2u);
    EXPECT_EQ(app->prefs.font_scale(), 1.15f);
    EXPECT_EQ(app->prefs.settings().font_scale, 1.1f);
    EXPECT_EQ(app->prefs.theme(), ThemeChoice::System);
    EXPECT_EQ(app->next_wakeup(), std::nullopt);
}

TEST_F(AppFixture, ShortcutsRunAtTheNextFrame) {
    start();
    EXPECT_FALSE(app->on_key({Key::S, false, false, false}));
    EXPECT_TRUE(app->on_key({Key::T, true, false, false}));
    EXPECT_EQ(app->tabs.all().size(), 1u);
    app->frame_logic();
    EXPECT_EQ(app->tabs.all().size(), 2u);
}

}  // namespace
}  // namespace tl::app
