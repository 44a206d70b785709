#include <gtest/gtest.h>

#include "app_fakes.hpp"
#include "tl/app/state/converter_choice.hpp"
#include "tl/app/app/job_results.hpp"
#include "tl/app/shell/tool_catalogue.hpp"
#include "tl/base/log.hpp"
#include "tl/app/lib/text.hpp"
#include "tl/platform/history.hpp"
#include "tl/platform/settings.hpp"
#include "tl/platform/single_instance.hpp"
#include "tl/platform/text_file.hpp"

namespace tl::app {

using core::IndentStyle;
using i18n::Locale;
using platform::HistoryRecord;
using platform::Settings;

namespace {

using K = JobStatus::Kind;
using std::chrono::milliseconds;

// ---- construction and the frame ------------------------------------------------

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

TEST_F(AppFixture, ValidationWaitsForAQuietPeriod) {
    start();
    tab().input.edit() = "[";
    app->input_edited(tab());
    clock.advance(milliseconds(100));
    tab().input.edit() = "[1";
    app->input_edited(tab());
    EXPECT_EQ(app->next_wakeup(), clock.time + kValidationDelay);

    clock.advance(milliseconds(249));
    app->frame_logic();
    EXPECT_EQ(tab().status.kind, K::Scheduled);  // the second key moved the deadline
    EXPECT_EQ(host.repaint_after.back(), milliseconds(1));

    clock.advance(milliseconds(1));
    app->frame_logic();
    EXPECT_EQ(tab().status.kind, K::Running);
    EXPECT_EQ(app->next_wakeup(), clock.time + milliseconds(30));
    EXPECT_EQ(host.repaint_after.back(), milliseconds(30));
    settle();
    EXPECT_EQ(tab().status.kind, K::Done);
    ASSERT_TRUE(tab().parse_error);  // "[1" was what got validated
    EXPECT_EQ(tab().parse_error->kind, core::ParseErrorKind::UnexpectedEnd);
    EXPECT_FALSE(tab().document);

    tab().input.edit() = "[1]";
    app->input_edited(tab());
    EXPECT_FALSE(tab().parse_error);  // dropped by the edit
    validate();
    EXPECT_TRUE(tab().document);
    EXPECT_FALSE(tab().parse_error);
    EXPECT_TRUE(tab().tree.dirty);
}

// A JSON5 tab is validated by the JSON5 reader: valid JSON5 gives its
// document (members in JavaScript order) and no error, a fault the JSON5
// reader's position; no output is written.
TEST_F(AppFixture, Json5TabsValidateAsJson5) {
    start();
    app->open_tool(ToolKind::Json5);
    app->set_tab_input(tab(), "// settings\n{b: 'x', '1': [1, 2,], /* note */ a: +5,}\n");
    validate();
    EXPECT_EQ(tab().status.kind, K::Done);
    EXPECT_FALSE(tab().parse_error);
    ASSERT_TRUE(tab().document);
    const core::JsonValue& root = tab().document->root();
    ASSERT_EQ(root.size(), 3u);
    EXPECT_EQ(root.members()[0].key, "1");
    EXPECT_EQ(root.members()[1].key, "b");
    EXPECT_TRUE(tab().output.empty());

    app->set_tab_input(tab(), "{a: 1} x");
    validate();
    ASSERT_TRUE(tab().parse_error);
    EXPECT_EQ(tab().parse_error->kind, core::ParseErrorKind::UnexpectedToken);
    EXPECT_EQ(tab().parse_error->message, "trailing characters at line 1 column 8");
    EXPECT_EQ(tab().parse_error->offset, 7u);
    EXPECT_EQ(tab().parse_error->column, 8u);
    EXPECT_FALSE(tab().document);
    EXPECT_TRUE(tab().output.empty());

    // Every other tab stays strict.
    app->open_tool(ToolKind::Editor);
    app->set_tab_input(tab(), "{a: 1}");
    validate();
    ASSERT_TRUE(tab().parse_error);
    EXPECT_EQ(tab().parse_error->kind, core::ParseErrorKind::UnexpectedToken);
}

// A convert tab whose converter reads YAML, XML or CSV is not validated
// automatically: no parse error, no job, the status of a tab without
// validation. Choosing the direction drops what the other reading found,
// and choosing JSON input again validates at once.
TEST_F(AppFixture, ConvertTabsReadingAnotherFormatAreNotValidated) {
    start();
    app->open_tool(ToolKind::Convert);
    fill_default_options(tab());
    const std::string yaml = "a: 1\nlist:\n  - x\n";
    app->set_tab_input(tab(), yaml);
    validate();
    ASSERT_TRUE(tab().parse_error);  // JSON in by default: YAML is no JSON

    tab().convert_options["direction"] = std::string("text-to-json");
    app->frame_logic();
    EXPECT_FALSE(tab().parse_error);
    EXPECT_EQ(tab().status.kind, K::Idle);

    tab().input.edit() += "b: 2\n";
    app->input_edited(tab());
    EXPECT_EQ(tab().status.kind, K::Idle);
    EXPECT_FALSE(tab().validation_deadline);
    clock.advance(kValidationDelay);
    app->frame_logic();
    EXPECT_EQ(app->jobs.in_flight(), 0u);
    EXPECT_FALSE(tab().parse_error);

    app->submit_convert();
    settle();
    EXPECT_EQ(tab().status.kind, K::Done);
    EXPECT_NE(tab().output.find("\"list\""), std::string::npos) << tab().output;
    EXPECT_FALSE(tab().parse_error);

    // The other converters: XML and CSV in, and the directional aliases.
    for (const char* key : {"xml-to-json", "csv-to-json", "yaml-to-json"}) {
        set_converter(tab(), key);
        app->set_tab_input(tab(), "a,b\n1,2\n");
        validate();
        EXPECT_FALSE(tab().parse_error) << key;
        EXPECT_EQ(tab().status.kind, K::Idle) << key;
    }
    set_converter(tab(), "yaml");
    app->set_tab_input(tab(), yaml);
    tab().convert_options["direction"] = std::string("text-to-json");
    validate();
    EXPECT_FALSE(tab().parse_error);

    // Back to JSON in: the same text is validated strictly without an edit.
    tab().convert_options["direction"] = std::string("json-to-text");
    app->frame_logic();
    EXPECT_NE(tab().status.kind, K::Idle);
    settle();
    ASSERT_TRUE(tab().parse_error);
    EXPECT_EQ(tab().parse_error->line, 1u);
}

// A validation sent before the direction changed is not applied after it.
TEST_F(AppFixture, AValidationOfTheOtherReadingIsDropped) {
    start();
    app->open_tool(ToolKind::Convert);
    fill_default_options(tab());
    app->set_tab_input(tab(), "a: 1\n");
    clock.advance(kValidationDelay);
    app->frame_logic();  // the strict validation is on its way
    EXPECT_EQ(tab().status.kind, K::Running);
    tab().convert_options["direction"] = std::string("text-to-json");
    settle();
    pump(50);
    EXPECT_FALSE(tab().parse_error);
    EXPECT_EQ(tab().status.kind, K::Idle);
}

TEST_F(AppFixture, EmptyingTheInputGoesIdle) {
    start();
    std::uint64_t generation = tab().generation;
    app->set_tab_input(tab(), "");
    EXPECT_EQ(tab().status.kind, K::Idle);
    EXPECT_FALSE(tab().validation_deadline);
    EXPECT_EQ(tab().generation, generation + 1);
    EXPECT_TRUE(tab().changed);
}

TEST_F(AppFixture, TextSizeClasses) {
    start();
    struct Case {
        std::size_t bytes;
        TextSizeMode mode;
    };
    for (const Case& c : {Case{2'097'152, TextSizeMode::Normal}, Case{2'097'153, TextSizeMode::Large},
                          Case{67'108'864, TextSizeMode::Large}, Case{67'108'865, TextSizeMode::Oversized}}) {
        std::uint64_t generation = tab().generation;
        app->set_tab_input(tab(), std::string(c.bytes, ' '));
        EXPECT_EQ(tab().size_mode, c.mode) << c.bytes;
        EXPECT_EQ(tab().generation, generation + 1);
    }
    EXPECT_TRUE(tab().input.empty());
    EXPECT_EQ(tab().oversized_size, 67'108'865u);
    EXPECT_EQ(tab().status.kind, K::Idle);
    app->submit_format();  // ignored for an oversized text
    EXPECT_EQ(tab().status.kind, K::Idle);
}

// ---- results ----------------------------------------------------------------

TEST_F(AppFixture, ResultsOfAnOlderGenerationAreDropped) {
    start();
    app->set_tab_input(tab(), "{\"b\":1,\"a\":2}");
    validate();
    app->submit_format();
    EXPECT_EQ(tab().status.kind, K::Running);
    tab().input.edit() = "[true]";
    app->input_edited(tab());  // raises the generation while the format runs
    pump(100);
    EXPECT_TRUE(tab().output.empty());
    EXPECT_EQ(tab().status.kind, K::Scheduled);
    validate();
    EXPECT_EQ(tab().status.kind, K::Done);
    EXPECT_TRUE(tab().document);
}

TEST_F(AppFixture, AnOlderManualResultNeverOverwritesANewerOne) {
    start();
    app->set_tab_input(tab(), "{\"b\":1,\"a\":2}");
    validate();
    // Two formats of one generation (indent chosen, then key sorting) whose
    // results come back in the other order.
    auto formatted = [&](std::uint64_t sequence, std::string output) {
        job::Formatted r;
        r.ticket = JobTicket{nullptr, CancelFlag(), tab().id, tab().generation, sequence};
        r.output = std::move(output);
        return r;
    };
    apply_job_result(app->tabs, formatted(2, "sorted"));
    apply_job_result(app->tabs, formatted(1, "unsorted"));
    EXPECT_EQ(tab().output, "sorted");
    apply_job_result(app->tabs, formatted(3, "again"));
    EXPECT_EQ(tab().output, "again");
}

TEST_F(AppFixture, RepaintsUntilEverySentResultIsTaken) {
    start();
    app->set_tab_input(tab(), "[1]");
    app->submit_format();
    // As after a validation that finished before the format: the tab is done
    // but the format's result is still to come, so polling goes on.
    tab().status = JobStatus::done(0);
    EXPECT_EQ(app->next_wakeup(), clock.time + milliseconds(30));
    for (int i = 0; i < 5000 && app->jobs.in_flight() > 0; ++i) {
        app->frame_logic();
        std::this_thread::sleep_for(milliseconds(1));
    }
    EXPECT_EQ(tab().output, "[\n  1\n]");
    EXPECT_EQ(app->next_wakeup(), tab().validation_deadline);  // back to the pending deadline
}

TEST_F(AppFixture, FormatMinifyConvertAndJson5Results) {
    Settings settings;
    settings.sort_keys = true;
    start(settings);
    app->set_tab_input(tab(), "{\"b\":1,\"a\":2}");
    app->submit_format();
    app->submit_format();  // both results carry the same generation; both apply
    settle();
    EXPECT_EQ(tab().output, "{\n  \"a\": 2,\n  \"b\": 1\n}");
    ASSERT_TRUE(tab().byte_stats);
    EXPECT_EQ(tab().byte_stats->input_bytes, 13u);
    EXPECT_EQ(tab().byte_stats->output_bytes, 22u);
    EXPECT_EQ(tab().status.kind, K::Done);

    app->submit_minify();
    settle();
    EXPECT_EQ(tab().output, "{\"a\":2,\"b\":1}");

    app->submit_convert();  // yaml: the byte stats stay
    settle();
    EXPECT_NE(tab().output.find("a: 2"), std::string::npos);
    EXPECT_EQ(tab().byte_stats->output_bytes, 13u);

    app->set_tab_input(tab(), "{a: 1}");
    app->submit_json5();
    settle();
    EXPECT_EQ(tab().output, "{\n  \"a\": 1\n}");
    tab().input.edit() = "{a: }";
    app->submit_json5();  // no edit: the same generation
    settle();
    EXPECT_EQ(tab().output, "{\n  \"a\": 1\n}");  // the earlier output stays
    EXPECT_EQ(tab().status.kind, K::Failed);
    EXPECT_FALSE(tab().status.failure.empty());
    EXPECT_TRUE(tab().parse_error);
}

TEST_F(AppFixture, ValidationFlagsAreReplacedAndCancelled) {
    start();
    CancelFlag first, second;
    app->jobs.register_cancel_flag(1, first);
    app->jobs.register_cancel_flag(1, second);
    EXPECT_TRUE(first.is_set());
    EXPECT_FALSE(second.is_set());
    app->jobs.cancel(1);
    EXPECT_TRUE(second.is_set());

    // Closing a tab with a queued validation drops whatever comes back.
    app->set_tab_input(tab(), "[1]");
    clock.advance(kValidationDelay);
    app->frame_logic();
    execute_command(*app, Command::CloseTab);
    pump(50);
    EXPECT_TRUE(app->tabs.all().empty());
    EXPECT_EQ(app->tabs.active_index(), std::nullopt);
}

TEST_F(AppFixture, ConverterChoiceKeepsOrResetsOptions) {
    start();
    tab().convert_options["indent"] = 8.0;
    set_converter(tab(), "yaml");
    EXPECT_EQ(std::get<double>(tab().convert_options["indent"]), 8.0);
    set_converter(tab(), "xml");
    EXPECT_EQ(tab().convert_options, default_convert_options("xml"));
    tab().convert_options.clear();
    tab().convert_options["rootName"] = std::string("mine");
    fill_default_options(tab());
    EXPECT_EQ(std::get<std::string>(tab().convert_options["rootName"]), "mine");
    EXPECT_EQ(tab().convert_options.size(), default_convert_options("xml").size());
    EXPECT_TRUE(default_convert_options("nope").empty());
}

// ---- commands and tabs ------------------------------------------------------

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

TEST_F(AppFixture, ToggleAndSearchCommands) {
    start();
    tab().search.search_text = "x";
    tab().search.replace_text = "y";
    execute_command(*app, Command::Replace);
    EXPECT_TRUE(tab().search.open && tab().search.replace_mode);
    EXPECT_EQ(tab().search.replace_text, "y");
    execute_command(*app, Command::Find);
    EXPECT_TRUE(tab().search.open);
    EXPECT_FALSE(tab().search.replace_mode);
    EXPECT_EQ(tab().search.search_text, "x");
    EXPECT_EQ(tab().search.replace_text, "");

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

TEST_F(AppFixture, ToolFilterMatchesLowerCasedTitlesAndDescriptions) {
    start();
    auto all = matching_tools(app->texts, ToolGroup::Enhance, "");
    EXPECT_EQ(all, (std::vector<ToolKind>{ToolKind::Json5, ToolKind::Diff, ToolKind::JsonPath}));
    std::size_t json_tools = 0;
    for (ToolGroup group : kToolGroups) {
        for (ToolKind tool : matching_tools(app->texts, group, "json")) {
            ++json_tools;
            std::string text = lowercase_text(app->texts.tr(tool_title_key(tool)) + " " + app->texts.tr(tool_description_key(tool)));
            EXPECT_NE(text.find("json"), std::string::npos);
        }
        EXPECT_TRUE(matching_tools(app->texts, group, "JSON").empty());
    }
    EXPECT_GT(json_tools, 0u);
    EXPECT_EQ(lowercase_text("ÀÉ ΣΩ ДЖ Ab"), "àé σω дж ab");
    EXPECT_EQ(tool_kind_from_key("diff"), ToolKind::Diff);
    EXPECT_EQ(tool_kind_from_key("Diff"), ToolKind::Parse);
    EXPECT_EQ(tool_kind_from_key(""), ToolKind::Parse);
    EXPECT_EQ(display_file_name("/data/a.json"), "a.json");
    EXPECT_EQ(display_file_name("/"), "/");
    EXPECT_EQ(display_file_name(std::string("/d/a\xff.json")), "a\xEF\xBF\xBD.json");
}

TEST(Text, TrimRemovesUnicodeWhiteSpaceOnly) {
    struct Case {
        std::string in, out;
    };
    for (const Case& c : {Case{"  report \t\n", "report"}, Case{"\u3000报告\u3000", "报告"},
                          Case{"\u00a0a b\u2003", "a b"}, Case{"\u3000 \u00a0", ""}, Case{"", ""},
                          Case{"\u200bx", "\u200bx"},  // zero-width space is not white space
                          Case{"\xC0\xA0x", "\xC0\xA0x"}, Case{"x\xE3\x80", "x\xE3\x80"}}) {
        EXPECT_EQ(trim_text(c.in), c.out) << c.in;
    }
}

TEST_F(AppFixture, ShortcutsRunAtTheNextFrame) {
    start();
    EXPECT_FALSE(app->on_key({Key::S, false, false, false}));
    EXPECT_TRUE(app->on_key({Key::T, true, false, false}));
    EXPECT_EQ(app->tabs.all().size(), 1u);
    app->frame_logic();
    EXPECT_EQ(app->tabs.all().size(), 2u);
}

TEST_F(AppFixture, CopyResultReportsEachCase) {
    start();
    execute_command(*app, Command::CopyResult);
    EXPECT_EQ(last_toast(), app->texts.tr("messages.nothingToCopy"));
    tab().output = "out";
    execute_command(*app, Command::CopyResult);
    EXPECT_EQ(clipboard.copied, "out");
    EXPECT_EQ(last_toast_kind(), ToastKind::Success);
    clipboard.failure = "剪贴板不可用：x";
    execute_command(*app, Command::CopyResult);
    EXPECT_EQ(last_toast_kind(), ToastKind::Error);
    execute_command(*app, Command::CloseTab);
    execute_command(*app, Command::CopyResult);
    EXPECT_EQ(last_toast(), app->texts.tr("desktop.messages.noActiveTab"));
    EXPECT_GE(host.repaints, 4);
}

TEST_F(AppFixture, ZoomWritesTheSettingsEvenAtTheEnds) {
    Settings settings;
    settings.font_scale = 1.3f;
    start(settings);
    execute_command(*app, Command::ZoomIn);
    EXPECT_EQ(app->prefs.font_scale(), 1.3f);
    EXPECT_EQ(platform::load_settings(platform::settings_file(dirs)).font_scale, 1.3f);
    execute_command(*app, Command::ZoomOut);
    EXPECT_EQ(app->prefs.font_scale(), 1.15f);
    EXPECT_EQ(host.themes.back(), (std::pair<ThemeChoice, float>{ThemeChoice::System, 1.15f}));
    execute_command(*app, Command::ZoomReset);
    EXPECT_EQ(app->prefs.settings().font_scale, 1.0f);
    EXPECT_EQ(platform::load_settings(platform::settings_file(dirs)).font_scale, 1.0f);
    app->set_theme_choice(ThemeChoice::Dark);
    EXPECT_EQ(platform::load_settings(platform::settings_file(dirs)).theme, "dark");
}

// ---- files ------------------------------------------------------------------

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

TEST_F(AppFixture, RecentFilesKeepAtLeastOne) {
    Settings settings;
    settings.max_recent_files = 0;
    start(settings);
    app->open_path(write_file("a.json", "1"));
    app->open_path(write_file("b.json", "2"));
    ASSERT_EQ(app->prefs.settings().recent_files.size(), 1u);
    EXPECT_EQ(std::filesystem::path(app->prefs.settings().recent_files[0]).filename(), "b.json");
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
    EXPECT_EQ(app->toasts.items().front().message.rfind(app->texts.tr("desktop.files.readFailed", {{"message", ""}}), 0),
              0u);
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

TEST_F(AppFixture, LocaleRenamesToolTitledTabsOnly) {
    start();
    app->open_path(write_file("a.json", "1"));
    app->open_tool(ToolKind::Diff);
    app->set_locale(Locale::ZhCn);
    EXPECT_EQ(app->prefs.settings().locale, "zh-CN");
    EXPECT_EQ(app->tabs.all()[0].title, "a.json");
    EXPECT_EQ(app->tabs.all()[1].title, app->texts.tr("titles.diff"));
    EXPECT_EQ(platform::load_settings(platform::settings_file(dirs)).locale, "zh-CN");
}

TEST_F(AppFixture, WindowSizeIsSavedAtMostEveryTwoSeconds) {
    start();
    host.size = InnerSize{1280.4f, 800.0f};
    app->frame_logic();
    clock.advance(milliseconds(2000));
    app->frame_logic();
    EXPECT_FALSE(std::filesystem::exists(platform::window_state_file(dirs)));
    host.size = InnerSize{1281.0f, 800.0f};
    app->frame_logic();  // 2 s since construction: written at once
    EXPECT_EQ(platform::load_window_state(dirs).width, 1281.0f);
    host.size = InnerSize{1300.0f, 810.0f};
    clock.advance(milliseconds(1999));
    app->frame_logic();
    EXPECT_EQ(platform::load_window_state(dirs).width, 1281.0f);
    clock.advance(milliseconds(1));
    app->frame_logic();
    EXPECT_EQ(platform::load_window_state(dirs).width, 1300.0f);
    host.size = InnerSize{1400.0f, 810.0f};
    app->frame_logic();
    app->save_hook();  // the runner's save call writes at once
    EXPECT_EQ(platform::load_window_state(dirs).width, 1400.0f);
}

// ---- history ----------------------------------------------------------------

TEST_F(AppFixture, ManualJobsRecordTheInput) {
    start();
    app->set_tab_input(tab(), "[1]");
    app->submit_format();
    app->open_tool(ToolKind::Editor);
    app->set_tab_input(tab(), "[2]");
    app->submit_format();  // recorded under "parse" whatever the tool
    app->submit_minify();
    settle();
    app->reload_history();
    const auto& rows = app->history.rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].tool, "minify");
    EXPECT_EQ(rows[1].tool, "parse");
    EXPECT_EQ(rows[1].title, app->texts.tr("titles.editor"));
    EXPECT_EQ(rows[2].content, "");  // the rows come without their texts
    app->restore_history_record(rows[2]);
    EXPECT_EQ(tab().input.str(), "[1]");

    app->history.query = "  [2 ";
    app->reload_history();
    EXPECT_EQ(app->history.rows().size(), 2u);
}

TEST_F(AppFixture, DisabledHistoryAndTheOneEntryMinimum) {
    Settings settings;
    settings.history.enabled = false;
    start(settings);
    app->set_tab_input(tab(), "[1]");
    app->submit_format();
    settle();
    app->reload_history();
    EXPECT_TRUE(app->history.rows().empty());
    app->prefs.settings_mut().history.enabled = true;
    app->prefs.settings_mut().history.max_records = 0;
    app->submit_format();
    app->submit_format();
    settle();
    app->reload_history();
    EXPECT_EQ(app->history.rows().size(), 1u);
}

TEST_F(AppFixture, RestoreDeleteAndClear) {
    start();
    auto store = platform::HistoryStore::open_default(dirs);
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->add("editor", "notes", "[1]", 10));
    ASSERT_TRUE(store->add("diff", " \u3000\u00a0", "[2]", 10));  // blank in any script
    ASSERT_TRUE(store->add("nonsense", "x", "[3]", 10));
    app->reload_history();
    auto rows = app->history.rows();
    ASSERT_EQ(rows.size(), 3u);

    struct Case {
        std::size_t row;
        ToolKind tool;
        std::string title;
        std::string content;
    };
    for (const Case& c : {Case{2, ToolKind::Editor, "notes", "[1]"}, Case{1, ToolKind::Diff, app->texts.tr("titles.diff"), "[2]"},
                          Case{0, ToolKind::Parse, "x", "[3]"}}) {
        std::size_t before = app->tabs.all().size();
        app->restore_history_record(rows[c.row]);
        EXPECT_EQ(app->tabs.all().size(), before + 1);
        EXPECT_EQ(tab().tool, c.tool);
        EXPECT_EQ(tab().title, c.title);
        EXPECT_EQ(tab().input.str(), c.content);
        EXPECT_TRUE(tab().changed);
        EXPECT_FALSE(tab().file_path);
        EXPECT_EQ(last_toast(), app->texts.tr("desktop.history.restored"));
    }

    app->delete_history_record(rows[0].id);
    EXPECT_EQ(app->history.rows().size(), 2u);
    settle();
    EXPECT_EQ(last_toast(), app->texts.tr("desktop.history.deleted"));
    EXPECT_EQ(app->history.rows().size(), 2u);
    // A row deleted since it was listed has no text to restore.
    const std::size_t tabs = app->tabs.all().size();
    app->restore_history_record(rows[0]);
    EXPECT_EQ(app->tabs.all().size(), tabs);
    EXPECT_EQ(last_toast_kind(), ToastKind::Error);
    app->history.clear_confirmation_open = true;
    app->clear_history();
    EXPECT_FALSE(app->history.clear_confirmation_open);
    settle();
    EXPECT_EQ(last_toast(), app->texts.tr("desktop.messages.cleared"));
    EXPECT_TRUE(app->history.rows().empty());
}

TEST_F(AppFixture, RestoringALostLargeEntryReportsAnError) {
    start();
    std::string big = "[\"" + std::string(300'000, 'x') + "\"]";
    app->set_tab_input(tab(), big);
    app->submit_minify();
    settle();
    app->reload_history();
    ASSERT_EQ(app->history.rows().size(), 1u);
    HistoryRecord record = app->history.rows()[0];
    ASSERT_TRUE(record.blob_path);
    EXPECT_EQ(record.content, "");  // the list leaves the text file unread
    app->restore_history_record(record);
    EXPECT_EQ(tab().input.str(), big);

    std::filesystem::remove(*record.blob_path);
    std::size_t tabs = app->tabs.all().size();
    app->restore_history_record(record);
    EXPECT_EQ(app->tabs.all().size(), tabs);
    EXPECT_EQ(last_toast_kind(), ToastKind::Error);
    EXPECT_NE(last_toast(), app->texts.tr("desktop.history.restored"));
}

TEST_F(AppFixture, AHistoryStoreThatCannotOpenIsTriedOnce) {
    start();
    // A file where the data folder should be makes the database unopenable.
    std::filesystem::create_directories(dirs.data_dir.parent_path());
    write_file("x", "");
    std::filesystem::copy_file(home.path() / "files" / "x", dirs.data_dir);
    app->set_tab_input(tab(), "[1]");
    app->submit_format();  // logs, no toast
    settle();
    std::size_t toasts = app->toasts.size();
    app->reload_history();
    EXPECT_EQ(app->toasts.size(), toasts);  // not tried again: no toast
    EXPECT_FALSE(app->history.store_open());
    EXPECT_TRUE(app->history.rows().empty());
}

}  // namespace
}  // namespace tl::app
