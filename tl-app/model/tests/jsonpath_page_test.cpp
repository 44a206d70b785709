// The JSONPath page's logic through the application object: the run button's
// outcomes with their toasts and page errors, the row and copy texts of the
// matches, and how long the matches stay valid.
#include <gtest/gtest.h>

#include "app_fakes.hpp"
#include "tl/app/pages/jsonpath_page.hpp"
#include "tl/core/writer.hpp"

namespace tl::app {

using core::JsonValue;

namespace {

class JsonPathPage : public AppFixture {
protected:
    void SetUp() override {
        start();
        app->open_tool(ToolKind::JsonPath);
    }
    // The input, validated as the page would find it.
    void load(std::string text) {
        app->set_tab_input(tab(), std::move(text));
        validate();
    }
    void run(std::string query) {
        state().query = std::move(query);
        run_jsonpath_request(*app, tab());
    }
    JsonPathPageState& state() { return tab().jsonpath; }
    std::vector<std::string> rows() {
        std::vector<std::string> out;
        for (const JsonValue* match : state().results) out.push_back(jsonpath_row_text(*match));
        return out;
    }
};

TEST_F(JsonPathPage, RunOutcomes) {
    const std::string required = app->texts.tr("desktop.jsonpath.required");
    const struct {
        std::string input;
        std::string query;
        std::vector<std::string> rows;     // after the run
        std::optional<std::string> error;  // the page's error line
        std::optional<std::string> toast;  // an error toast
    } cases[] = {
        {R"({"a":[1,"x\"y\n"]})", " $.a[*]\t", {"1", R"("x\"y\n")"}, std::nullopt, std::nullopt},
        {R"({"a":[1]})", "$.b", {}, std::nullopt, std::nullopt},
        // A blank query keeps the earlier results.
        {R"({"a":[1]})", " \u3000\n", {"7"}, required, required},
        // A valid query over an input that does not parse.
        {"[1,", "$[0]", {}, "no parsed value", required},
        {R"([1])",
         "$[",
         {},
         "expected selector at position 2",
         app->texts.tr("desktop.jsonpath.invalid", {{"message", "expected selector at position 2"}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        load("[7]");
        run("$[0]");  // earlier results
        ASSERT_EQ(rows(), std::vector<std::string>{"7"});
        clock.advance(Toasts::kLifetime);
        app->toasts.expire(clock.now());

        // Typed, not replaced: the earlier results stay until the run.
        tab().input.edit() = c.input;
        app->input_edited(tab());
        validate();
        EXPECT_EQ(rows(), std::vector<std::string>{"7"});
        run(c.query);
        EXPECT_TRUE(state().ran);
        EXPECT_EQ(rows(), c.rows);
        EXPECT_EQ(state().error, c.error);
        EXPECT_EQ(jsonpath_count_text(*app, state()),
                  app->texts.tr("desktop.jsonpath.count", {{"count", std::to_string(c.rows.size())}}));
        if (c.toast) {
            EXPECT_EQ(last_toast(), *c.toast);
            EXPECT_EQ(last_toast_kind(), ToastKind::Error);
        } else {
            EXPECT_TRUE(app->toasts.empty());
        }
    }
}

TEST_F(JsonPathPage, TheRunItselfNamesItsOwnFailures) {
    core::JsonDocument parsed = std::move(core::parse_json("[1]").value());
    auto document = std::make_shared<const core::JsonDocument>(std::move(parsed));
    JsonPathPageState state;
    state.query = "$[0]";
    auto outcome = run_jsonpath_query(state, nullptr);
    ASSERT_FALSE(outcome);
    EXPECT_EQ(outcome.error(), "no parsed value");
    state.query = " ";
    outcome = run_jsonpath_query(state, document);
    ASSERT_FALSE(outcome);
    EXPECT_EQ(outcome.error(), "empty query");
    EXPECT_EQ(state.error, "empty query");
    state.query = "$";
    outcome = run_jsonpath_query(state, document);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(*outcome, 1u);
    EXPECT_FALSE(state.error);
}

TEST_F(JsonPathPage, CountTextOnlyAfterARun) {
    EXPECT_EQ(jsonpath_count_text(*app, state()), "");
    load("[]");
    run("$[*]");
    EXPECT_EQ(jsonpath_count_text(*app, state()), app->texts.tr("desktop.jsonpath.count", {{"count", "0"}}));
    EXPECT_TRUE(app->toasts.empty());
}

TEST_F(JsonPathPage, RowsAreCutAndCopiesWhole) {
    const std::string long_string = "\"" + std::string(2500, 'z') + "\"";
    load("[" + long_string + ",{\"k\":[1,2]}]");
    run("$[*]");
    ASSERT_EQ(state().results.size(), 2u);
    EXPECT_EQ(rows()[0], "\"" + std::string(1999, 'z') + "\u2026");
    EXPECT_EQ(rows()[1], R"({"k":[1,2]})");

    copy_jsonpath_result(*app, state(), 0);
    EXPECT_EQ(clipboard.copied, long_string);
    EXPECT_EQ(last_toast(), app->texts.tr("desktop.jsonpath.copyValue"));
    EXPECT_EQ(last_toast_kind(), ToastKind::Success);

    clipboard.failure = "clipboard unavailable";
    copy_jsonpath_result(*app, state(), 1);
    EXPECT_EQ(last_toast(), "clipboard unavailable");
    EXPECT_EQ(last_toast_kind(), ToastKind::Error);
    const std::size_t toasts = app->toasts.size();
    copy_jsonpath_result(*app, state(), 2);  // no such row
    EXPECT_EQ(app->toasts.size(), toasts);
    EXPECT_EQ(clipboard.copied, long_string);
}

TEST_F(JsonPathPage, MatchesOutliveTheDocumentTheyCameFrom) {
    load(R"({"a":{"b":"kept"}})");
    run("$..b");
    // A later validation replaces the tab's document while the matches are
    // still listed; they keep pointing into the one they came from.
    tab().input.edit() = "[0]";
    app->input_edited(tab());
    validate();
    ASSERT_TRUE(tab().document);
    EXPECT_EQ(rows(), std::vector<std::string>{"\"kept\""});
    copy_jsonpath_result(*app, state(), 0);
    EXPECT_EQ(clipboard.copied, "\"kept\"");
    // The root itself is a match too.
    run("$");
    EXPECT_EQ(rows(), std::vector<std::string>{"[0]"});
}

TEST_F(JsonPathPage, ReplacingTheInputForgetsTheRunButNotTheQuery) {
    load("[1]");
    run("$[0]");
    app->set_tab_input(tab(), "[2]");
    EXPECT_TRUE(state().results.empty());
    EXPECT_FALSE(state().document);
    EXPECT_FALSE(state().ran);
    EXPECT_EQ(state().query, "$[0]");

    run("$[");
    app->set_tab_input(tab(), "[2]");
    EXPECT_FALSE(state().error);
    EXPECT_FALSE(state().ran);
}

}  // namespace
}  // namespace tl::app
