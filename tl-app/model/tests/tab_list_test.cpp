// The tab list: ids never reused, the tab that takes a closed one's place,
// the next tab, and one tab per tool page.
#include <gtest/gtest.h>

#include "app_fakes.hpp"
#include "tl/app/app/commands.hpp"

namespace tl::app {
namespace {

TEST_F(AppFixture, TabCommands) {
    start();
    execute_command(*app, Command::NewTab);
    execute_command(*app, Command::NewTab);
    EXPECT_EQ(app->tabs.all().size(), 3u);
    EXPECT_EQ(tab().id, 3u);
    execute_command(*app, Command::NextTab);
    EXPECT_EQ(app->tabs.active_index(), 0u);  // wraps to the first

    app->tabs.activate(1);
    execute_command(*app, Command::CloseTab);  // the middle one: the next takes its place
    EXPECT_EQ(tab().id, 3u);
    EXPECT_EQ(app->tabs.active_index(), 1u);
    execute_command(*app, Command::CloseTab);  // the last: the new last
    EXPECT_EQ(tab().id, 1u);
    execute_command(*app, Command::CloseTab);
    EXPECT_EQ(app->tabs.active_index(), std::nullopt);
    execute_command(*app, Command::NextTab);
    execute_command(*app, Command::Find);
    execute_command(*app, Command::NewTab);
    EXPECT_EQ(tab().id, 4u);  // ids are never reused

    EXPECT_EQ(app->open_tool(ToolKind::Diff), 5u);
    app->tabs.activate(0);
    EXPECT_EQ(app->open_tool(ToolKind::Diff), 5u);  // focused, not opened again
    EXPECT_EQ(app->tabs.all().size(), 2u);
    EXPECT_EQ(tab().title, app->texts.tr("titles.diff"));
}

}  // namespace
}  // namespace tl::app
