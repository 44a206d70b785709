// Where wrapped text breaks: both wrappers (the labels' and the text
// widget's) keep closing punctuation off the start of a line and opening
// punctuation off its end, and break anywhere else around CJK characters.
#include <gtest/gtest.h>

#include <imgui.h>

#include <string>
#include <vector>

#include "widgets/tests/test_context.hpp"
#include "widgets/text_layout.hpp"
#include "widgets/text_wrap.hpp"

namespace tl::app::widgets {
namespace {

struct Case {
    int width;  // characters
    std::string text;
    std::vector<std::string> lines;
};

// The toolkit's own font has no CJK glyphs: every character of these texts
// takes one cell of its fallback's width, so widths count characters.
const Case kCases[] = {
    // A full stop or comma never starts a line: the character before it
    // goes down with it.
    {4, "中文中文，中文", {"中文中", "文，中文"}},
    {4, "我们去了。你呢", {"我们去", "了。你呢"}},
    {3, "一、二、三", {"一、", "二、三"}},
    // Closing brackets and quotes, ASCII forms included, stay with what they close.
    {3, "好的（完成）了", {"好的", "（完", "成）了"}},
    {3, "读《书》吧", {"读", "《书》", "吧"}},
    {4, "中文中文,x", {"中文中", "文,x"}},
    // An opening quote or bracket never ends a line: it goes down with what it opens.
    {4, "他说：“你好”", {"他说：", "“你好”"}},
    {3, "甲乙「丙」", {"甲乙", "「丙」"}},
    {3, "名(注)", {"名", "(注)"}},
    // Elsewhere a CJK character breaks anywhere, and text that fits stays whole.
    {4, "中文中文中文", {"中文中文", "中文"}},
    {7, "中文，中文。", {"中文，中文。"}},
    // Text with no break allowed at all is cut where it overflows.
    {3, "。。。。。", {"。。。", "。。"}},
    // Blanks break Latin text as before, and hang at a line's end.
    {6, "ab cd ef", {"ab cd ", "ef"}},
};

std::vector<std::string> label_lines(const ImFont& font, const Case& c, float width) {
    std::vector<std::string> out;
    for (const TextLine& line : wrap_text_lines(font, font.FontSize, c.text, width)) out.emplace_back(line.text);
    return out;
}

std::vector<std::string> widget_rows(const ImFont& font, const Case& c, float width) {
    std::vector<std::uint32_t> starts;
    wrap_rows(c.text, FontMetrics(&font, font.FontSize), width, starts);
    std::vector<std::string> out;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const std::size_t end = i + 1 < starts.size() ? starts[i + 1] : c.text.size();
        out.push_back(c.text.substr(starts[i], end - starts[i]));
    }
    return out;
}

TEST(TextWrap, ChinesePunctuationNeitherStartsNorEndsALineWrongly) {
    testing::start_test_context(ImVec2(800, 600));
    const ImFont& font = *ImGui::GetIO().Fonts->Fonts[0];
    ASSERT_EQ(font.GetCharAdvance('x'), font.FallbackAdvanceX);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        const float width = static_cast<float>(c.width) * font.FallbackAdvanceX + 0.5f;
        EXPECT_EQ(label_lines(font, c, width), c.lines);
        EXPECT_EQ(widget_rows(font, c, width), c.lines);
    }
    ImGui::DestroyContext();
}

}  // namespace
}  // namespace tl::app::widgets
