// Opening and saving files: the tab a file opens in, failures as toasts,
// save and save as, dropped and handed-over files.
#include <gtest/gtest.h>

#include "app_fakes.hpp"
#include "tl/app/app/commands.hpp"
#include "tl/base/log.hpp"
#include "tl/platform/settings.hpp"
#include "tl/platform/single_instance.hpp"
#include "tl/platform/text_file.hpp"

namespace tl::app {
namespace {

using K = JobStatus::Kind;

TEST_F(AppFixture, OpeningFilesReusesOnlyTheUntouchedStartTab) {
    start();
    auto a = write_file("a.json", "[1]");
    auto b = write_file("b.JSONC", "{a:1}");
    app->open_path(a);
    ASSERT_EQ(app->tabs.all().size(), 1u);
    EXPECT_EQ(tab().title, "a.json");
    EXPECT_EQ(tab().file_path, a);
    EXPECT_FALSE(tab().changed);
    EXPECT_EQ(tab().status.kind, K::Scheduled);
    app->open_path(b);
    ASSERT_EQ(app->tabs.all().size(), 2u);
    EXPECT_EQ(tab().tool, ToolKind::Json5);
    app->open_path(a);
    EXPECT_EQ(app->tabs.all().size(), 3u);
    EXPECT_EQ(app->prefs.settings().recent_files, (std::vector<std::string>{a.string(), b.string()}));
    EXPECT_EQ(platform::load_settings(platform::settings_file(dirs)).recent_files.size(), 2u);

    execute_command(*app, Command::NewTab);
    tab().input.edit() = "x";
    app->input_edited(tab());
    app->open_path(a);  // the typed-in tab is not reused
    EXPECT_EQ(app->tabs.all().size(), 5u);
}

TEST_F(AppFixture, OpenFailuresBecomeToasts) {
    start();
    app->open_path(home.path() / "missing.json");
    EXPECT_EQ(last_toast_kind(), ToastKind::Error);
    EXPECT_EQ(last_toast().rfind(app->texts.tr("desktop.files.openFailed", {{"message", ""}}), 0), 0u);
    auto big = write_file("big.json", "");
    std::filesystem::resize_file(big, 67'108'865);
    app->open_path(big);
    EXPECT_EQ(last_toast(), app->texts.tr("desktop.files.tooLarge"));
    EXPECT_EQ(app->tabs.all().size(), 1u);
    EXPECT_TRUE(app->prefs.settings().recent_files.empty());
}

TEST_F(AppFixture, SaveChoosesTextAndPathLikeAnEditor) {
    start();
    // No path: Save asks like Save As, proposing the trimmed title.
    tab().title = "  report ";
    tab().input.edit() = "{\"a\":1}";
    execute_command(*app, Command::Save);
    EXPECT_EQ(dialogs.saves, 1);
    EXPECT_EQ(dialogs.last_default_name, "report.json");
    tab().title = "   ";
    execute_command(*app, Command::SaveAs);
    EXPECT_EQ(dialogs.last_default_name, "result.json");

    auto target = home.path() / "out" / "saved.json";
    dialogs.save_answer = target;
    app->submit_format();
    settle();
    execute_command(*app, Command::Save);
    EXPECT_EQ(platform::read_text_file(target).value(), "{\n  \"a\": 1\n}");
    EXPECT_EQ(tab().title, "saved.json");
    EXPECT_EQ(last_toast(), app->texts.tr("desktop.files.saved", {{"path", target.string()}}));

    // Edited after formatting: the newer input is written, without a dialog.
    tab().input.edit() = "{\"a\":2}";
    app->input_edited(tab());
    execute_command(*app, Command::Save);
    EXPECT_EQ(dialogs.saves, 3);
    EXPECT_EQ(platform::read_text_file(target).value(), "{\"a\":2}");
    EXPECT_FALSE(tab().changed);

    execute_command(*app, Command::SaveAs);  // always asks, even with a path
    EXPECT_EQ(dialogs.saves, 4);
    EXPECT_EQ(dialogs.last_default_name, "saved.json");

    auto blocker = write_file("blocker", "x");
    app->save_to_path(blocker / "x.json");
    EXPECT_EQ(last_toast_kind(), ToastKind::Error);
    EXPECT_EQ(tab().file_path, target);

    execute_command(*app, Command::NewTab);
    std::size_t toasts = app->toasts.size();
    app->save_to_path(home.path() / "empty.json");  // nothing to save
    EXPECT_FALSE(std::filesystem::exists(home.path() / "empty.json"));
    EXPECT_EQ(app->toasts.size(), toasts);
}

TEST_F(AppFixture, DroppedAndHandedOverFilesOpenAtTheNextFrame) {
    start();
    auto a = write_file("a.json", "[1]");
    host.dropped = {home.path() / "files", a};
    app->frame_logic();
    EXPECT_EQ(
        app->toasts.items().front().message.rfind(app->texts.tr("desktop.files.readFailed", {{"message", ""}}), 0), 0u);
    EXPECT_EQ(tab().title, "a.json");

    auto b = write_file("b.json", "[2]");
    std::vector<std::filesystem::path> paths = {b};
    ASSERT_TRUE(platform::forward_open_requests(dirs, paths));
    app->frame_logic();
    EXPECT_EQ(tab().title, "b.json");
    EXPECT_EQ(tab().input.str(), "[2]");
    app->frame_logic();
    EXPECT_EQ(app->tabs.all().size(), 2u);  // the hand-over file was taken once
}

// With a file where the state folder belongs, every frame's look for handed
// over files fails the same way: the warning is logged once, not per frame.
TEST_F(AppFixture, AHandOverFailureThatLastsIsLoggedOnce) {
    start();
    write_file("state", "not a folder");
    std::filesystem::create_directories(platform::state_dir(dirs).parent_path());
    std::filesystem::copy_file(home.path() / "files" / "state", platform::state_dir(dirs));
    tl::log::Config config;
    config.filter = *tl::log::parse_filter("warn");
    config.color = false;
    tl::log::init(config);
    testing::internal::CaptureStdout();
    for (int i = 0; i < 100; ++i) app->frame_logic();
    const std::string log = testing::internal::GetCapturedStdout();
    std::size_t warnings = 0;
    for (std::size_t at = 0; (at = log.find("二次启动参数读取失败", at)) != std::string::npos; ++at) ++warnings;
    EXPECT_EQ(warnings, 1u) << log;
}

}  // namespace
}  // namespace tl::app
