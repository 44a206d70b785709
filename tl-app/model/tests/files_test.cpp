// Opening and saving files: the tab a file opens in, failures as toasts,
// save and save as, dropped and handed-over files. Files are read and
// written by the file worker: what they change comes at a frame after.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>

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
    // The tab changes when the text is there, not before.
    EXPECT_EQ(tab().title, app->texts.tr("titles.parse"));
    settle();
    ASSERT_EQ(app->tabs.all().size(), 1u);
    EXPECT_EQ(tab().title, "a.json");
    EXPECT_EQ(tab().file_path, a);
    EXPECT_FALSE(tab().changed);
    EXPECT_EQ(tab().status.kind, K::Scheduled);
    app->open_path(b);
    settle();
    ASSERT_EQ(app->tabs.all().size(), 2u);
    EXPECT_EQ(tab().tool, ToolKind::Json5);
    app->open_path(a);
    settle();
    EXPECT_EQ(app->tabs.all().size(), 3u);
    EXPECT_EQ(app->prefs.settings().recent_files, (std::vector<std::string>{a.string(), b.string()}));
    EXPECT_EQ(platform::load_settings(platform::settings_file(dirs)).recent_files.size(), 2u);

    execute_command(*app, Command::NewTab);
    tab().input.edit() = "x";
    app->input_edited(tab());
    app->open_path(a);  // the typed-in tab is not reused
    settle();
    EXPECT_EQ(app->tabs.all().size(), 5u);
}

// A large file comes with the line starts its view needs, found where it
// was read: the frame that first shows it scans nothing.
TEST_F(AppFixture, ALargeFileArrivesWithItsLineStarts) {
    start();
    std::string text;
    while (text.size() <= kLargeTextBytes) text += "  \"line\": " + std::to_string(text.size()) + ",\n";
    app->open_path(write_file("large.json", text));
    settle();
    ASSERT_EQ(tab().size_mode, TextSizeMode::Large);
    ASSERT_EQ(tab().input_lines.version, tab().generation);
    LineIndex scanned;
    const auto expected = line_start_index(scanned, text, 1);
    EXPECT_TRUE(std::ranges::equal(tab().input_lines.starts, expected));
    EXPECT_EQ(tab().input_lines.longest_line, scanned.longest_line);
}

TEST_F(AppFixture, OpenFailuresBecomeToasts) {
    start();
    app->open_path(home.path() / "missing.json");
    settle();
    EXPECT_EQ(last_toast_kind(), ToastKind::Error);
    EXPECT_EQ(last_toast().rfind(app->texts.tr("desktop.files.openFailed", {{"message", ""}}), 0), 0u);
    auto big = write_file("big.json", "");
    std::filesystem::resize_file(big, 67'108'865);
    app->open_path(big);
    settle();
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
    settle();
    EXPECT_EQ(platform::read_text_file(target).value(), "{\n  \"a\": 1\n}");
    EXPECT_EQ(tab().title, "saved.json");
    EXPECT_EQ(last_toast(), app->texts.tr("desktop.files.saved", {{"path", target.string()}}));

    // Edited after formatting: the newer input is written, without a dialog.
    tab().input.edit() = "{\"a\":2}";
    app->input_edited(tab());
    execute_command(*app, Command::Save);
    settle();
    EXPECT_EQ(dialogs.saves, 3);
    EXPECT_EQ(platform::read_text_file(target).value(), "{\"a\":2}");
    EXPECT_FALSE(tab().changed);

    execute_command(*app, Command::SaveAs);  // always asks, even with a path
    EXPECT_EQ(dialogs.saves, 4);
    EXPECT_EQ(dialogs.last_default_name, "saved.json");
    settle();

    execute_command(*app, Command::NewTab);
    std::size_t toasts = app->toasts.size();
    app->save_to_path(home.path() / "empty.json");  // nothing to save
    settle();
    EXPECT_FALSE(std::filesystem::exists(home.path() / "empty.json"));
    EXPECT_EQ(app->toasts.size(), toasts);
}

TEST_F(AppFixture, DroppedAndHandedOverFilesOpenAtTheNextFrame) {
    start();
    auto a = write_file("a.json", "[1]");
    // A FIFO nobody writes to: reading it could hold the thread that does.
    auto fifo = home.path() / "files" / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    host.dropped = {home.path() / "files", fifo, a};
    const std::size_t toasts = app->toasts.size();
    app->open_dropped_files();
    // The frame looked at none of them: each is the file worker's.
    EXPECT_EQ(app->toasts.size(), toasts);
    EXPECT_TRUE(app->files.busy());
    settle();
    // Neither the folder nor the FIFO is a file to open: each is a failed
    // read, in the order dropped, with the reader's own text.
    ASSERT_EQ(app->toasts.size(), toasts + 2);
    const std::string read_failed = app->texts.tr("desktop.files.readFailed", {{"message", ""}});
    EXPECT_EQ(app->toasts.items()[toasts].message.rfind(read_failed, 0), 0u);
    EXPECT_NE(app->toasts.items()[toasts].message.find("os error 21"), std::string::npos);
    EXPECT_EQ(app->toasts.items()[toasts + 1].message,
              app->texts.tr("desktop.files.readFailed", {{"message", "not a regular file"}}));
    EXPECT_EQ(tab().title, "a.json");
    EXPECT_EQ(app->tabs.all().size(), 1u);

    // Two files handed over open in their order, each once its text is
    // there; the hand-over file is taken once.
    auto b = write_file("b.json", "[2]");
    auto c = write_file("c.json", "[3]");
    std::vector<std::filesystem::path> paths = {b, c};
    ASSERT_TRUE(platform::forward_open_requests(dirs, paths));
    app->frame_logic();
    EXPECT_FALSE(std::filesystem::exists(platform::state_dir(dirs) / "pending-open.json"));
    settle();
    ASSERT_EQ(app->tabs.all().size(), 3u);
    EXPECT_EQ(app->tabs.all()[1].title, "b.json");
    EXPECT_EQ(app->tabs.all()[1].input.str(), "[2]");
    EXPECT_EQ(app->tabs.all()[2].title, "c.json");
    EXPECT_EQ(tab().title, "c.json");
    pump(5);
    EXPECT_EQ(app->tabs.all().size(), 3u);
}

// A save is written after the frame that asked for it: the toast, the path
// and the cleared changed mark come only once the file is there, a failure
// leaves the tab as it was, and an edit made meanwhile keeps the tab marked.
TEST_F(AppFixture, ASaveChangesTheTabOnlyOnceTheFileIsWritten) {
    start();
    app->set_tab_input(tab(), "[1]");
    const std::size_t toasts = app->toasts.size();
    auto target = home.path() / "out" / "a.json";
    app->save_to_path(target);
    app->files.wait_until_idle();  // written, not yet taken by a frame
    EXPECT_TRUE(tab().changed);
    EXPECT_FALSE(tab().file_path);
    EXPECT_EQ(app->toasts.size(), toasts);
    settle();
    EXPECT_FALSE(tab().changed);
    EXPECT_EQ(tab().file_path, target);
    EXPECT_EQ(tab().title, "a.json");
    EXPECT_EQ(last_toast(), app->texts.tr("desktop.files.saved", {{"path", target.string()}}));

    // Fails on the worker (a file stands where the folder would be).
    app->set_tab_input(tab(), "[2]");
    auto blocker = write_file("blocker", "x");
    app->save_to_path(blocker / "x.json");
    app->files.wait_until_idle();
    app->frame_logic();
    EXPECT_EQ(last_toast_kind(), ToastKind::Error);
    EXPECT_EQ(last_toast().rfind(app->texts.tr("desktop.files.saveFailed", {{"message", ""}}), 0), 0u);
    EXPECT_EQ(tab().file_path, target);
    EXPECT_TRUE(tab().changed);

    // Typed into while the file is written: the file holds the text of the
    // moment of saving, the tab stays marked as changed.
    app->save_to_path(target);
    tab().input.edit() = "[3]";
    app->input_edited(tab());
    settle();
    EXPECT_EQ(platform::read_text_file(target).value(), "[2]");
    EXPECT_TRUE(tab().changed);
    EXPECT_EQ(tab().input.str(), "[3]");
}

// Ctrl+S again while a tab's first save (through the dialog) is still being
// written goes to that save's path, after it, without another dialog.
TEST_F(AppFixture, ASaveAskedForWhileOneIsWrittenIsQueuedBehindIt) {
    start();
    auto target = home.path() / "queued.json";
    dialogs.save_answer = target;
    app->set_tab_input(tab(), "[1]");
    execute_command(*app, Command::Save);
    app->set_tab_input(tab(), "[1,2]");
    execute_command(*app, Command::Save);
    EXPECT_EQ(dialogs.saves, 1);
    settle();
    EXPECT_EQ(platform::read_text_file(target).value(), "[1,2]");
    EXPECT_FALSE(tab().changed);
    EXPECT_EQ(app->toasts.size(), 2u);
}

// Saves still queued when the program ends are written before it ends:
// the user was told nothing yet and expects the files.
TEST_F(AppFixture, SavesStillQueuedAtTheEndAreWritten) {
    start();
    const std::string text = "[" + std::string(1'000'000, '1') + "]";
    app->set_tab_input(tab(), text);
    std::vector<std::filesystem::path> targets;
    for (int i = 0; i < 8; ++i) {
        targets.push_back(home.path() / ("end-" + std::to_string(i) + ".json"));
        app->save_to_path(targets.back());
    }
    app.reset();
    for (const auto& target : targets) EXPECT_TRUE(platform::read_text_file(target).value() == text) << target;
}

// A tab closed while its save is written: the file is still written whole
// and reported, the outcome touches no other tab; a tab closed while its
// format runs drops the result.
TEST_F(AppFixture, ATabClosedWhileItsStepRunsDropsTheOutcome) {
    start();
    std::string text = "[";
    for (int i = 0; i < 100'000; ++i) text += (i ? ",\"" : "\"") + std::to_string(i) + "\"";
    text += "]";
    app->set_tab_input(tab(), text);
    const std::uint64_t closed = tab().id;
    auto target = home.path() / "closed.json";
    app->submit_format();
    app->save_to_path(target);
    execute_command(*app, Command::CloseTab);
    execute_command(*app, Command::NewTab);
    settle();
    EXPECT_EQ(app->tabs.find(closed), nullptr);
    EXPECT_TRUE(platform::read_text_file(target).value() == text);
    EXPECT_EQ(last_toast(), app->texts.tr("desktop.files.saved", {{"path", target.string()}}));
    ASSERT_EQ(app->tabs.all().size(), 1u);
    EXPECT_FALSE(tab().file_path);
    EXPECT_TRUE(tab().output.empty());
    EXPECT_EQ(tab().title, app->texts.tr("titles.parse"));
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
