// Line starts: one scan per text version, rows cut at them, trimmed of their
// line ends; a tab's input and output each keep their own index.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tl/app/state/tab.hpp"
#include "tl/app/views/line_index.hpp"

namespace tl::app {
namespace {

std::vector<std::uint32_t> starts_of(std::string_view text) {
    LineIndex index;
    auto starts = line_start_index(index, text, 1);
    return {starts.begin(), starts.end()};
}

TEST(LineIndex, StartsAfterEveryLineFeed) {
    struct Case {
        std::string text;
        std::vector<std::uint32_t> starts;
        std::uint32_t longest;
    };
    const Case cases[] = {
        {"", {0}, 0},
        {"abc", {0}, 3},
        {"a\nb\n", {0, 2, 4}, 1},  // a last, empty line at the end
        {"\n\n", {0, 1, 2}, 0},
        {"ab\r\ncd\r\n", {0, 4, 8}, 3},  // the carriage return stays in the line
        {"x\n\xE4\xB8\xAD\xE6\x96\x87", {0, 2}, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LineIndex index;
        const auto starts = line_start_index(index, c.text, 7);
        EXPECT_EQ(std::vector<std::uint32_t>(starts.begin(), starts.end()), c.starts);
        EXPECT_EQ(index.longest_line, c.longest);
        EXPECT_EQ(index.version, 7u);
    }
}

TEST(LineIndex, RowsLoseTheirLineEnds) {
    const std::string text = "a\r\nb\r\r\n\nlast";
    const auto starts = starts_of(text);
    const std::vector<std::string> rows = {"a", "b", "", "last"};
    ASSERT_EQ(starts.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(line_text(text, starts, i), rows[i]) << i;
    EXPECT_EQ(line_text(text, starts, 4), "");  // past the end
    EXPECT_EQ(line_text("a\nb\n", starts_of("a\nb\n"), 2), "");
}

TEST(LineIndex, KeyedByVersionNotLength) {
    // Two texts of the same length: the index must follow the version, so
    // the second text is scanned anew when its version is new, and an asked
    // version that is unchanged never rescans.
    LineIndex index;
    const std::string first = "aa\nbb\ncc";
    const std::string second = "a\nbbbb\nc";
    ASSERT_EQ(first.size(), second.size());
    line_start_index(index, first, 1);
    auto starts = line_start_index(index, second, 2);
    EXPECT_EQ(std::vector<std::uint32_t>(starts.begin(), starts.end()), (std::vector<std::uint32_t>{0, 2, 7}));
    const std::uint32_t* kept = index.starts.data();
    starts = line_start_index(index, second, 2);
    EXPECT_EQ(starts.data(), kept);
}

TEST(LineIndex, ATabsTextsKeepTheirOwnIndexes) {
    Tab tab;
    const Instant now{};
    set_tab_text(tab, "x\ny", now);
    line_start_index(tab.input_lines, tab.input.view(), tab.generation);
    tab.output = ResultText::made("1\n2\n3");
    ++tab.output_version;
    line_start_index(tab.output_lines, tab.output.view(), tab.output_version);
    EXPECT_EQ(tab.input_lines.starts.size(), 2u);
    EXPECT_EQ(tab.output_lines.starts.size(), 3u);

    // A new file of the same length: the generation moves on and the old
    // starts are gone.
    set_tab_text(tab, "xy\n", now);
    EXPECT_FALSE(tab.input_lines.version);
    const auto starts = line_start_index(tab.input_lines, tab.input.view(), tab.generation);
    EXPECT_EQ(std::vector<std::uint32_t>(starts.begin(), starts.end()), (std::vector<std::uint32_t>{0, 3}));
    EXPECT_FALSE(tab.output_lines.version);
}

TEST(LineIndex, LastLineOfALongTextIsTrimmed) {
    std::string text;
    for (int i = 0; i < 100'000; ++i) text += "line " + std::to_string(i) + "\r\n";
    const auto starts = starts_of(text);
    ASSERT_EQ(starts.size(), 100'001u);
    EXPECT_EQ(line_text(text, starts, 99'999), "line 99999");
    EXPECT_EQ(line_text(text, starts, 100'000), "");
}

}  // namespace
}  // namespace tl::app
