// The diff page's logic through the application object: the compare and its
// failures, stepping through the differences, the texts of the list, the
// detail and the copy, and what replacing the tab's input forgets.
#include <gtest/gtest.h>

#include "app_fakes.hpp"
#include "tl/app/pages/diff_page.hpp"

namespace tl::app {
namespace {

class DiffPage : public AppFixture {
protected:
    void SetUp() override {
        start();
        app->open_tool(ToolKind::Diff);
    }
    void compare(std::string left, std::string right) {
        app->set_tab_input(tab(), std::move(left));
        set_diff_right_text(state(), std::move(right));
        click({.compare = true});
    }
    void click(DiffClicks clicks) { run_diff_clicks(*app, tab(), clicks); }
    DiffPageState& state() { return tab().diff; }
    std::string position() { return diff_position_text(*app, state()); }
};

TEST_F(DiffPage, CompareOutcomes) {
    const struct {
        std::string_view left, right;
        std::size_t differences;
        std::optional<core::ParseErrorKind> error;
    } cases[] = {
        {R"({"a":1,"b":2})", R"({"b":2,"a":1.0})", 0, std::nullopt},
        {R"({"a":[1,2],"x":1})", R"({"a":[1,3,4]})", 3, std::nullopt},
        {"", "[1]", 0, core::ParseErrorKind::UnexpectedEnd},
        {"[1]", "[1", 0, core::ParseErrorKind::UnexpectedEnd},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.left) + " | " + std::string(c.right));
        compare("[1,2]", "[3]");  // earlier differences that a failure must drop
        state().selected = 0;
        clock.advance(Toasts::kLifetime);
        app->toasts.expire(clock.now());
        compare(std::string(c.left), std::string(c.right));
        EXPECT_TRUE(state().compared);
        EXPECT_EQ(state().differences.size(), c.differences);
        EXPECT_EQ(state().selected, 0u);
        ASSERT_EQ(state().error.has_value(), c.error.has_value());
        if (c.error) {
            EXPECT_EQ(state().error->kind, core::CoreErrorKind::Parse);
            EXPECT_EQ(state().error->parse.kind, *c.error);
            EXPECT_EQ(last_toast(), state().error->display_text());
            EXPECT_EQ(last_toast_kind(), ToastKind::Error);
        } else {
            EXPECT_TRUE(app->toasts.empty());
        }
    }
    // An empty left text fails at its very start.
    compare("", "[1]");
    EXPECT_EQ(state().error->parse.line, 1u);
    EXPECT_EQ(state().error->parse.column, 1u);
    EXPECT_EQ(state().error->parse.offset, 0u);
}

// Past its bound the diff fails like a text that does not parse: a toast,
// no differences, no result line.
TEST_F(DiffPage, DifferenceLimitIsAFailure) {
    std::string zeros = "[0";
    for (std::size_t i = 1; i <= core::kDiffMaxEntries; ++i) zeros += ",0";
    zeros += "]";
    compare("[1,2]", "[3]");
    compare("[]", zeros);
    EXPECT_TRUE(state().compared);
    EXPECT_TRUE(state().differences.empty());
    ASSERT_TRUE(state().error.has_value());
    EXPECT_EQ(state().error->kind, core::CoreErrorKind::DiffLimit);
    EXPECT_EQ(last_toast(), "difference limit exceeded");
    EXPECT_EQ(last_toast_kind(), ToastKind::Error);
    EXPECT_EQ(position(), "");
}

TEST_F(DiffPage, StepsStopAtBothEnds) {
    compare(R"({"a":1,"b":2,"c":3})", R"({"a":0,"b":0,"c":0})");
    ASSERT_EQ(state().differences.size(), 3u);
    EXPECT_EQ(position(), "1/3");
    click({.previous = true});
    EXPECT_EQ(position(), "1/3");
    click({.next = true});
    click({.next = true});
    EXPECT_EQ(position(), "3/3");
    click({.next = true});
    EXPECT_EQ(position(), "3/3");
    click({.previous = true});
    EXPECT_EQ(position(), "2/3");
    // A new compare starts at the first difference again.
    click({.compare = true});
    EXPECT_EQ(position(), "1/3");

    compare("[1]", "[1]");
    EXPECT_EQ(position(), "");
    click({.next = true, .copy = true});
    EXPECT_EQ(state().selected, 0u);
    EXPECT_TRUE(app->toasts.empty());
}

TEST_F(DiffPage, RowDetailAndCopyTexts) {
    const std::string long_string = "\"" + std::string(200, 'x') + "\"";
    const std::string long_key(3000, 'k');
    const struct {
        std::string left, right;
        std::string row;            // with the label "L"
        std::string before, after;  // previews; "" when absent
        std::string copy;
    } cases[] = {
        // The root is "$" on screen and nothing in the copied text.
        {"1", "\"1\"", "L \u00b7 $", "1", "\"1\"", "modify \u00b7 \n- 1\n+ \"1\""},
        {R"({"x":1})", R"({})", "L \u00b7 x", "1", "", "remove \u00b7 x\n- 1"},
        {R"([{"k":null}])", R"([{"k":false}, "a\"b"])", "L \u00b7 0.k", "null", "false",
         "modify \u00b7 0.k\n- null\n+ false"},
        // Long values are cut in the detail and copied whole.
        {"[1]", "[1," + long_string + "]", "L \u00b7 1", "", "\"" + std::string(119, 'x') + "\u2026",
         "add \u00b7 1\n+ " + long_string},
        // So are long paths in the list.
        {"{}", "{\"" + long_key + "\":[]}", "L \u00b7 " + std::string(2000, 'k') + "\u2026", "", "[]",
         "add \u00b7 " + long_key + "\n+ []"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.left.substr(0, 40) + " | " + c.right.substr(0, 40));
        compare(c.left, c.right);
        ASSERT_FALSE(state().differences.empty());
        const core::DiffEntry& entry = state().differences.front();
        EXPECT_EQ(diff_row_text("L", entry), c.row);
        EXPECT_EQ(entry.before ? diff_value_preview(*entry.before) : "", c.before);
        EXPECT_EQ(entry.after ? diff_value_preview(*entry.after) : "", c.after);
        click({.copy = true});
        EXPECT_EQ(clipboard.copied, c.copy);
        EXPECT_EQ(last_toast(), app->texts.tr("actions.copyResult"));
        EXPECT_EQ(last_toast_kind(), ToastKind::Success);
    }
}

TEST_F(DiffPage, RefusedCopyChangesNothing) {
    compare("[1,2]", "[1,3]");
    click({.next = true});
    clipboard.failure = "clipboard unavailable";
    click({.copy = true});
    EXPECT_EQ(last_toast(), "clipboard unavailable");
    EXPECT_EQ(last_toast_kind(), ToastKind::Error);
    EXPECT_EQ(state().selected, 0u);
    EXPECT_EQ(state().differences.size(), 1u);
}

TEST_F(DiffPage, ReplacingTheInputForgetsTheCompareOnly) {
    compare("[1,2]", "[1,3,4]");
    click({.next = true});
    const std::uint64_t version = state().right_version;
    app->set_tab_input(tab(), "[5]");
    EXPECT_TRUE(state().differences.empty());
    EXPECT_FALSE(state().compared);
    EXPECT_EQ(state().selected, 0u);
    EXPECT_EQ(state().right_text, "[1,3,4]");
    EXPECT_EQ(state().right_version, version);

    compare("", "[1]");
    app->set_tab_input(tab(), "[1]");
    EXPECT_FALSE(state().error);
    EXPECT_FALSE(state().compared);

    // Typing leaves the differences until the next compare.
    compare("[1]", "[2]");
    tab().input.edit() = "[2]";
    app->input_edited(tab());
    EXPECT_EQ(state().differences.size(), 1u);
}

}  // namespace
}  // namespace tl::app
