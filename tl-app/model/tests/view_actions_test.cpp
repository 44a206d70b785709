// The result panel's logic: the size summary and the tree's path copy.
#include <gtest/gtest.h>

#include "app_fakes.hpp"
#include "tl/app/views/result_actions.hpp"
#include "tl/app/views/tree_rows.hpp"
#include "tl/core/parse.hpp"

namespace tl::app {

using core::JsonDocument;

namespace {

TEST(ResultSummary, RateHasOneDecimal) {
    struct Case {
        double percent;
        std::string text;
    };
    // Rounding is to one decimal: -0.96 becomes -1.0, and zero is written as 0.0.
    for (const Case& c :
         {Case{12.345, "12.3"}, Case{-35.24, "-35.2"}, Case{0, "0.0"}, Case{100, "100.0"}, Case{-0.96, "-1.0"}}) {
        EXPECT_EQ(change_rate_text(c.percent), c.text) << c.percent;
    }
}

TEST_F(AppFixture, SummaryAndPathCopy) {
    start();
    // 1,024 and 1,536 bytes are written as 1.00 KB and 1.50 KB, and the rate uses the one-decimal
    // form. All three go into the localized "status.bytesSummary" template.
    EXPECT_EQ(byte_summary_text(*app, ByteStats{1024, 1536, -50.0}),
              app->texts.tr("status.bytesSummary", {{"source", "1.00 KB"}, {"result", "1.50 KB"}, {"rate", "-50.0"}}));

    auto doc = core::parse_json(R"({"a b":{"c":[1]}})");
    ASSERT_TRUE(doc);
    tab().document = std::make_shared<const JsonDocument>(std::move(doc).value());
    // With everything expanded, the rows are "a b", "c" and "[0]". Row 2's path takes the bracket
    // form for the key with a space and the dot form for "c".
    expand_all_tree_rows(tab());
    refresh_tree_rows(tab());
    ASSERT_EQ(tab().tree.rows.size(), 3u);

    copy_tree_row_path(*app, tab(), 2);
    EXPECT_EQ(clipboard.copied, R"($["a b"].c[0])");
    EXPECT_EQ(last_toast(), app->texts.tr("desktop.messages.copyPath", {{"path", R"($["a b"].c[0])"}}));
    EXPECT_EQ(last_toast_kind(), ToastKind::Success);

    // A refused clipboard gives the copyFailed text as an error toast.
    clipboard.failure = "refused";
    copy_tree_row_path(*app, tab(), 0);
    EXPECT_EQ(last_toast(), app->texts.tr("desktop.messages.copyFailed"));
    EXPECT_EQ(last_toast_kind(), ToastKind::Error);

    const std::size_t toasts = app->toasts.size();
    // Row 3 is one past the last row, so nothing is copied and no toast is added.
    copy_tree_row_path(*app, tab(), 3);  // no such row
    EXPECT_EQ(app->toasts.size(), toasts);
}

}  // namespace
}  // namespace tl::app
