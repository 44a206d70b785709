// Job results applied to their tab: only of its current generation, never
// an older manual result over a newer one, and what each job kind leaves.
#include <gtest/gtest.h>

#include <algorithm>

#include "app_fakes.hpp"
#include "tl/app/app/job_results.hpp"

namespace tl::app {
namespace {

using platform::Settings;

using K = JobStatus::Kind;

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
        r.output = ResultText::made(std::move(output));
        return r;
    };
    apply_job_result(app->tabs, formatted(2, "sorted"));
    apply_job_result(app->tabs, formatted(1, "unsorted"));
    EXPECT_EQ(tab().output.str(), "sorted");
    apply_job_result(app->tabs, formatted(3, "again"));
    EXPECT_EQ(tab().output.str(), "again");
}

// A result comes with its line starts, found by the worker: the result
// view takes them as they are instead of scanning the output, and a newer
// result's starts replace them.
TEST_F(AppFixture, AResultArrivesWithTheLineStartsOfItsView) {
    start();
    app->set_tab_input(tab(), R"({"a":[1,2],"b":{"c":null}})");
    app->submit_format();
    settle();
    auto expect_scanned = [&] {
        ASSERT_EQ(tab().output_lines.version, tab().output_version);
        LineIndex scanned;
        const auto starts = line_start_index(scanned, tab().output.view(), 1);
        EXPECT_TRUE(std::ranges::equal(tab().output_lines.starts, starts));
        EXPECT_EQ(tab().output_lines.longest_line, scanned.longest_line);
    };
    expect_scanned();
    EXPECT_EQ(tab().output_lines.starts.size(), 9u);
    app->submit_minify();
    settle();
    expect_scanned();
    EXPECT_EQ(tab().output_lines.starts.size(), 1u);
}

TEST_F(AppFixture, FormatMinifyConvertAndJson5Results) {
    Settings settings;
    settings.sort_keys = true;
    start(settings);
    app->set_tab_input(tab(), "{\"b\":1,\"a\":2}");
    app->submit_format();
    app->submit_format();  // both results carry the same generation; both apply
    settle();
    EXPECT_EQ(tab().output.str(), "{\n  \"a\": 2,\n  \"b\": 1\n}");
    ASSERT_TRUE(tab().byte_stats);
    EXPECT_EQ(tab().byte_stats->input_bytes, 13u);
    EXPECT_EQ(tab().byte_stats->output_bytes, 22u);
    EXPECT_EQ(tab().status.kind, K::Done);

    app->submit_minify();
    settle();
    EXPECT_EQ(tab().output.str(), "{\"a\":2,\"b\":1}");

    app->submit_convert();  // yaml: the byte stats stay
    settle();
    EXPECT_NE(tab().output.str().find("a: 2"), std::string::npos);
    EXPECT_EQ(tab().byte_stats->output_bytes, 13u);

    app->set_tab_input(tab(), "{a: 1}");
    app->submit_json5();
    settle();
    EXPECT_EQ(tab().output.str(), "{\n  \"a\": 1\n}");
    tab().input.edit() = "{a: }";
    app->submit_json5();  // no edit: the same generation
    settle();
    EXPECT_EQ(tab().output.str(), "{\n  \"a\": 1\n}");  // the earlier output stays
    EXPECT_EQ(tab().status.kind, K::Failed);
    EXPECT_FALSE(tab().status.failure.empty());
    EXPECT_TRUE(tab().parse_error);
}

}  // namespace
}  // namespace tl::app
