// Automatic validation: the quiet period after an edit, the reader each
// tab validates with, emptied and oversized inputs.
#include <gtest/gtest.h>

#include "app_fakes.hpp"
#include "tl/app/state/converter_choice.hpp"

namespace tl::app {
namespace {

using K = JobStatus::Kind;
using std::chrono::milliseconds;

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
    EXPECT_NE(tab().output.str().find("\"list\""), std::string::npos) << tab().output.str();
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

}  // namespace
}  // namespace tl::app
