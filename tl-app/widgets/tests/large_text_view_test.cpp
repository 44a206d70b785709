// The large-text view: which rows and columns it draws, and that a frame of
// a 60 MiB text or a 10 MB line stays as small as a frame of a short one.
#include <gtest/gtest.h>

#include <string>

#include "theme/theme.hpp"
#include "widgets/large_text_view.hpp"
#include "widgets/selection_box.hpp"
#include "widgets/tests/headless.hpp"

namespace tl::app::widgets {
namespace {

std::vector<std::uint32_t> starts_of(std::string_view text) {
    LineIndex index;
    const auto starts = line_start_index(index, text, 1);
    return {starts.begin(), starts.end()};
}

TextViewport viewport(double top, double left, float rows, float columns) {
    TextViewport view;
    view.pitch = 10;
    view.advance = 5;
    view.top = top;
    view.left = left;
    view.height = rows * view.pitch;
    view.width = columns * view.advance;
    return view;
}

struct Drawn {
    std::size_t line;
    std::string bytes;
    double x, y;
    bool error;
    bool operator==(const Drawn&) const = default;
};

std::vector<Drawn> pieces(std::string_view text, const TextViewport& view, std::optional<std::size_t> error = {}) {
    std::vector<Drawn> out;
    for (const TextPiece& p : visible_pieces(text, starts_of(text), error, view)) {
        out.push_back({p.line, std::string(p.bytes), p.x, p.y, p.error});
    }
    return out;
}

TEST(LargeTextPieces, RowsTrimmedAndColoured) {
    const TextViewport view = viewport(0, 0, 10, 40);
    EXPECT_EQ(pieces("a\nb\n", view), (std::vector<Drawn>{{0, "a", 0, 0, false}, {1, "b", 0, 10, false}}));
    EXPECT_EQ(pieces("ab\r\ncd\r\r\n", view), (std::vector<Drawn>{{0, "ab", 0, 0, false}, {1, "cd", 0, 10, false}}));
    EXPECT_EQ(pieces("x\ny\nz", view, 3),
              (std::vector<Drawn>{{0, "x", 0, 0, false}, {1, "y", 0, 10, false}, {2, "z", 0, 20, true}}));
}

TEST(LargeTextPieces, OnlyTheRowsInView) {
    std::string text;
    for (int i = 0; i < 100'000; ++i) text += "row " + std::to_string(i) + "\n";
    // Scrolled half a row into row 50,000, ten rows high.
    const auto drawn = pieces(text, viewport(50'000 * 10.0 + 5, 0, 10, 40));
    ASSERT_EQ(drawn.size(), 12u);
    EXPECT_EQ(drawn.front().line, 50'000u);
    EXPECT_EQ(drawn.front().bytes, "row 50000");
    EXPECT_EQ(drawn.front().y, -5);
    EXPECT_EQ(drawn.back().line, 50'011u);
    // The end of the text: the last row with content, then the empty row.
    const auto end = pieces(text, viewport(99'995 * 10.0, 0, 10, 40));
    EXPECT_EQ(end.back().bytes, "row 99999");
}

TEST(LargeTextPieces, LongRowsOnlyTheirVisibleColumns) {
    const std::string line(10'000'000, 'x');
    const auto drawn = pieces(line, viewport(0, 5'000'000 * 5.0, 10, 100));
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].x, 0);
    EXPECT_LE(drawn[0].bytes.size(), 4 * 102u);
    EXPECT_GE(drawn[0].bytes.size(), 100u);

    // Columns count bytes; a cut never falls inside a character.
    std::string cjk;
    for (int i = 0; i < 5000; ++i) cjk += "\xE4\xB8\xAD";
    const auto shifted = pieces(cjk, viewport(0, 5 * 4.0, 10, 100));
    ASSERT_EQ(shifted.size(), 1u);
    EXPECT_EQ(shifted[0].x, 5 * 6.0 - 5 * 4.0);  // drawn from column 6, the next character
    EXPECT_EQ(shifted[0].bytes.substr(0, 3), "\xE4\xB8\xAD");
    EXPECT_EQ(shifted[0].bytes.size() % 3, 0u);

    // A short row scrolled out of sight to the left is not drawn; a row up
    // to the whole-line size is drawn whole.
    EXPECT_TRUE(pieces("short\n", viewport(0, 100, 10, 10)).empty());
    const std::string whole(kWholeLineBytes, 'w');
    EXPECT_EQ(pieces(whole, viewport(0, 50, 10, 10))[0].bytes.size(), kWholeLineBytes);
}

TEST(LargeTextPieces, AViewMovesOnlyToShowWhatIsOutOfSight) {
    std::string text;
    for (int i = 0; i < 1000; ++i) text += "row " + std::to_string(i) + "\n";
    text += std::string(5000, 'x') + "!";
    const auto starts = starts_of(text);
    const TextViewport view = viewport(100, 0, 10, 40);  // rows 10 to 19, 40 columns
    // In view: the view stays.
    TextViewport shown = viewport_showing(starts, starts[15] + 2, view);
    EXPECT_EQ(shown.top, 100);
    EXPECT_EQ(shown.left, 0);
    // Far below: its row in the middle.
    shown = viewport_showing(starts, starts[500], view);
    EXPECT_EQ(shown.top, 500 * 10 - 45);
    // Far right on the long last row: the column a third of the way in.
    shown = viewport_showing(starts, text.size() - 1, view);
    EXPECT_EQ(shown.left, 5000 * 5 - 200 / 3.0);
    EXPECT_EQ(shown.top, 1000 * 10 - 45);
}

class LargeTextView : public ::testing::Test, public testing::Headless {
protected:
    ImDrawData* draw(std::string_view text, std::optional<std::size_t> error = {}) {
        return frame([&] { large_text_view("view", 1, LargeText{text, &lines, 1, error, {}, false}); });
    }
    LineIndex lines;
};

TEST_F(LargeTextView, EmptyTextShowsADash) {
    const int background = empty_frame_vertices();
    EXPECT_EQ(vertices(draw("")), background + 4);  // one glyph
    EXPECT_FALSE(lines.version);
}

TEST_F(LargeTextView, ErrorRowInTheErrorColour) {
    const theme::ThemeStyles styles;
    for (bool dark : {false, true}) {
        ImGui::GetStyle() = dark ? styles.dark : styles.light;
        ImGui::GetStyle().WindowPadding = ImVec2(0, 0);
        const theme::Rgb red = theme::palette::error.pick(dark);
        const ImDrawData* data = draw("ok\nbad\nok", 2);
        EXPECT_EQ(testing::vertices_of_color(data, IM_COL32(red.r, red.g, red.b, 255)), 3 * 4) << dark;
    }
}

TEST_F(LargeTextView, AMarkIsScrolledToAndDrawnAsSelected) {
    std::string text;
    for (int i = 0; i < 100'000; ++i) text += "row " + std::to_string(i) + "\n";
    const std::size_t at = text.find("row 80000\n");
    const SelectionColors colors = selection_colors();
    auto draw_marked = [&](bool reveal) {
        return frame([&] { large_text_view("view", 1, LargeText{text, &lines, 1, {}, TextMark{at, at + 9}, reveal}); });
    };
    // Out of sight: not drawn, and the view stays where it is.
    EXPECT_EQ(testing::vertices_of_color(draw_marked(false), colors.fill), 0);
    ImGuiWindow* view = window_named("tl-large-text");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Scroll.y, 0);
    // Revealed: the view scrolls to it and draws it on the selection's fill,
    // inside the selection stroke.
    draw_marked(true);
    const ImDrawData* data = draw_marked(false);
    EXPECT_GT(view->Scroll.y, 0);
    EXPECT_EQ(testing::vertices_of_color(data, colors.fill), 4);
    EXPECT_GT(testing::vertices_of_color(data, colors.stroke), 0);
}

TEST_F(LargeTextView, CharactersBeyondTheBasicPlaneAreBoxes) {
    // As in the editor: a box in the character's cell, never the font's "?".
    const ImDrawData* data = draw(
        "a\xF0\x9F\x98\x80"
        "b");
    EXPECT_EQ(testing::glyph_count(data, '?'), 0);
    // Two glyph quads and the box's four stroked sides.
    EXPECT_GT(testing::vertices_of_color(data, ImGui::GetColorU32(ImGuiCol_Text)), 2 * 4);
}

TEST_F(LargeTextView, SixtyMebibytesDrawOnlyAScreenful) {
    std::string text;
    text.reserve(60u << 20);
    while (text.size() < (60u << 20)) text += "    \"key\": \"value value value value\",\n";
    draw(text);
    ASSERT_GT(lines.starts.size(), 1'000'000u);
    // Scroll far down with the wheel, then look at what the frame holds.
    ImGui::GetIO().MousePos = ImVec2(400, 300);
    for (int i = 0; i < 5; ++i) {
        ImGui::GetIO().MouseWheel = -50;
        draw(text);
    }
    const ImDrawData* data = draw(text);
    ImGuiWindow* view = window_named("tl-large-text");
    ASSERT_NE(view, nullptr);
    EXPECT_GT(view->Scroll.y, 0);
    const int glyphs = vertices(data) / 4;
    EXPECT_GT(glyphs, 500);
    EXPECT_LT(glyphs, 2 * 40 * 50);  // 40 rows of at most ~50 visible glyphs
    EXPECT_LT(reserved(data), 100'000);
}

TEST_F(LargeTextView, TenMegabyteLineDrawsOnlyItsVisibleColumns) {
    const std::string line(10'000'000, 'x');
    draw(line);
    ImGui::GetIO().MousePos = ImVec2(400, 300);
    ImGui::GetIO().KeyShift = true;
    for (int i = 0; i < 3; ++i) {
        ImGui::GetIO().MouseWheel = -100;
        draw(line);
    }
    ImGui::GetIO().KeyShift = false;
    const ImDrawData* data = draw(line);
    ImGuiWindow* view = window_named("tl-large-text");
    ASSERT_NE(view, nullptr);
    EXPECT_GT(view->Scroll.x, 0);
    EXPECT_EQ(view->Scroll.y, 0);
    // 800 points of 7-point columns: about 115 glyphs, never the line.
    EXPECT_GT(vertices(data) / 4, 100);
    EXPECT_LT(vertices(data) / 4, 200);
    EXPECT_LT(reserved(data), 100'000);
}

TEST_F(LargeTextView, EveryWheelNotchMovesAMappedView) {
    // A 60 MB line is far wider than the toolkit's scroll range holds to the
    // point: one notch is a fraction of a point of its scroll bar, yet the
    // text must move by a whole step each time.
    const std::string line(60'000'000, 'x');
    const ImU32 text_color = ImGui::GetColorU32(ImGuiCol_Text);
    // The page around the view is wider than the display, so it could
    // scroll sideways too.
    auto first_glyph_x = [&] {
        const ImDrawData* data = frame([&] {
            large_text_view("view", 1, LargeText{line, &lines, 1, {}, {}, false});
            ImGui::Dummy(ImVec2(3000, 1));
        });
        float left = 1e9f;
        for (int i = 0; i < data->CmdListsCount; ++i) {
            for (const ImDrawVert& v : data->CmdLists[i]->VtxBuffer) {
                if (v.col == text_color) left = std::min(left, v.pos.x);
            }
        }
        return left;
    };
    first_glyph_x();
    ImGui::GetIO().MousePos = ImVec2(400, 300);
    ImGui::GetIO().KeyShift = true;
    std::vector<float> lefts{first_glyph_x()};
    for (int i = 0; i < 4; ++i) {
        ImGui::GetIO().MouseWheel = -1;
        lefts.push_back(first_glyph_x());
    }
    ImGui::GetIO().KeyShift = false;
    // Two font sizes a notch in 7-point columns: the glyphs shift within a
    // column from notch to notch.
    for (std::size_t i = 1; i < lefts.size(); ++i) EXPECT_NE(lefts[i], lefts[i - 1]) << i;
    // The wheel over the view never scrolls the page.
    EXPECT_EQ(window_named("test")->Scroll.x, 0);
}

}  // namespace
}  // namespace tl::app::widgets
