// Drawing the toasts: nothing while the queue is empty, one framed box per
// toast in the corner, wrapped, cut and coloured by kind.
#include <gtest/gtest.h>

#include <imgui.h>

#include <string>
#include <vector>

#include "theme/icons.hpp"
#include "theme/theme.hpp"
#include "widgets/tests/test_context.hpp"
#include "widgets/text_wrap.hpp"
#include "widgets/toast_view.hpp"

namespace tl::app::widgets {
namespace {

class ToastDrawing : public ::testing::Test {
protected:
    void SetUp() override { testing::start_test_context(ImVec2(1000, 700)); }
    void TearDown() override { ImGui::DestroyContext(); }

    // Draws one frame of the toasts; returns the foreground draw list.
    ImDrawList* frame(const Toasts& toasts) {
        ImGui::NewFrame();
        show_toasts(toasts);
        ImDrawList* list = ImGui::GetForegroundDrawList();
        ImGui::Render();
        return list;
    }

    // Glyphs drawn from `glyph` of the default font (its quads' texture
    // corners), counted over the foreground list.
    static int quads_of(const ImDrawList* list, const ImFontGlyph* glyph) {
        int quads = 0;
        const auto& v = list->VtxBuffer;
        for (int i = 0; i + 2 < v.Size; ++i) {
            quads += v[i].uv.x == glyph->U0 && v[i].uv.y == glyph->V0 && v[i + 2].uv.x == glyph->U1 &&
                     v[i + 2].uv.y == glyph->V1;
        }
        return quads;
    }

    Instant t0 = Instant{} + std::chrono::hours(1);
};

TEST_F(ToastDrawing, EmptyQueueDrawsNothing) {
    Toasts toasts;
    EXPECT_EQ(frame(toasts)->VtxBuffer.Size, 0);
}

TEST_F(ToastDrawing, BoxesStayInTheCornerColumn) {
    Toasts toasts;
    toasts.push(ToastKind::Info, "older", t0);
    toasts.push(ToastKind::Error, std::string(400, 'x'), t0 + Millis(500));
    ImDrawList* list = frame(toasts);
    EXPECT_GT(list->VtxBuffer.Size, 0);
    // Every vertex stays inside the window, 16 points from the right and
    // bottom edges, and within the 360-point column (give or take the
    // antialiasing fringe of the frame stroke).
    float min_x = 1e9f, max_x = 0, max_y = 0;
    for (const auto& v : list->VtxBuffer) {
        min_x = std::min(min_x, v.pos.x);
        max_x = std::max(max_x, v.pos.x);
        max_y = std::max(max_y, v.pos.y);
    }
    EXPECT_LE(max_x, 1000.0f - 16.0f + 1.5f);
    EXPECT_LE(max_y, 700.0f - 16.0f + 1.5f);
    EXPECT_GE(min_x, 1000.0f - 16.0f - 360.0f - 1.5f);
}

TEST_F(ToastDrawing, TextWrapsWithinTheColumn) {
    ImFont* font = ImGui::GetIO().Fonts->Fonts[0];
    const float size = font->FontSize;
    const float advance = font->GetCharAdvance('x');
    const float width = 10.5f * advance;  // ten characters of the default font
    // The default font has no CJK glyphs: they take its fallback width.
    const float cjk = font->FallbackAdvanceX;
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    const std::string icon = "\xEE\x8B\x8E";  // a private-use character, like a toast's icon
    const Case cases[] = {
        {"short", {"short"}},
        // Breaks after blanks; the blank at the end of a line is not counted.
        {"aaaa bbbb cccc", {"aaaa bbbb ", "cccc"}},
        // A word longer than a line is cut where it overflows.
        {std::string(25, 'x'), {std::string(10, 'x'), std::string(10, 'x'), std::string(5, 'x')}},
        // Explicit line breaks are kept.
        {"one\ntwo", {"one", "two"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> got;
        for (const TextLine& line : wrap_text_lines(*font, size, c.text, width)) {
            got.emplace_back(line.text);
            EXPECT_LE(line.width, width);
        }
        EXPECT_EQ(got, c.lines);
    }
    // Chinese text has no blanks: it breaks between characters and keeps the
    // icon on the first line with the text.
    std::string chinese;
    for (int i = 0; i < 30; ++i) chinese += "\xE6\x96\x87";  // U+6587
    const std::string message = icon + " " + chinese;
    const auto lines = wrap_text_lines(*font, size, message, 12.5f * cjk);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_GT(lines[0].text.size(), icon.size() + 1);
    for (const TextLine& line : lines) EXPECT_LE(line.width, 12.5f * cjk);
    std::string joined;
    for (const TextLine& line : lines) joined += line.text;
    EXPECT_EQ(joined, message);
}

TEST_F(ToastDrawing, ColoursFollowTheStyleInUse) {
    Toasts toasts;
    toasts.push(ToastKind::Success, "saved", t0);
    const theme::ThemeStyles styles;
    for (bool dark : {false, true}) {
        ImGui::GetStyle() = dark ? styles.dark : styles.light;
        ImDrawList* list = frame(toasts);
        const theme::Rgb fill = theme::palette::surface.pick(dark);
        const theme::Rgb text = theme::palette::success.pick(dark);
        bool saw_fill = false, saw_text = false;
        for (const auto& v : list->VtxBuffer) {
            saw_fill |= v.col == IM_COL32(fill.r, fill.g, fill.b, 255);
            saw_text |= v.col == IM_COL32(text.r, text.g, text.b, 255);
        }
        EXPECT_TRUE(saw_fill) << dark;
        EXPECT_TRUE(saw_text) << dark;
    }
}

TEST_F(ToastDrawing, ShortMessagesKeepTheirIcon) {
    // The default font with a glyph of its own for each kind's icon.
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    atlas.Clear();
    ImFont* font = atlas.AddFontDefault();
    const theme::Icon icons[] = {theme::Icon::Info, theme::Icon::Success, theme::Icon::Error};
    for (theme::Icon icon : icons) {
        atlas.AddCustomRectFontGlyph(font, static_cast<ImWchar>(theme::icon_codepoint(icon)), 7, 7, 7.0f);
    }
    ASSERT_TRUE(atlas.Build());
    // Texts short enough to live inside their string ("Cleared" with its
    // icon and blank is 11 bytes), and one that is not.
    Toasts toasts;
    toasts.push(ToastKind::Success, "Cleared", t0);
    toasts.push(ToastKind::Info, "\xE5\xB7\xB2\xE6\xB8\x85\xE7\xA9\xBA", t0);  // 已清空
    toasts.push(ToastKind::Error, "Copy result", t0);
    toasts.push(ToastKind::Error, "a message long enough to live on the heap", t0);
    const ImDrawList* list = frame(toasts);
    EXPECT_EQ(quads_of(list, font->FindGlyphNoFallback(static_cast<ImWchar>(theme::icon_codepoint(icons[0])))), 1);
    EXPECT_EQ(quads_of(list, font->FindGlyphNoFallback(static_cast<ImWchar>(theme::icon_codepoint(icons[1])))), 1);
    EXPECT_EQ(quads_of(list, font->FindGlyphNoFallback(static_cast<ImWchar>(theme::icon_codepoint(icons[2])))), 2);
    EXPECT_EQ(quads_of(list, font->FindGlyphNoFallback('C')), 2);  // "Cleared", "Copy result"
}

TEST_F(ToastDrawing, LongMessagesAreShownCutAndKeptWhole) {
    Toasts toasts;
    toasts.push(ToastKind::Info, std::string(5000, 'x'), t0);
    const ImFont* font = ImGui::GetIO().Fonts->Fonts[0];
    const ImDrawList* list = frame(toasts);
    EXPECT_EQ(quads_of(list, font->FindGlyphNoFallback('x')), 2000);
    EXPECT_EQ(toasts.items().front().message.size(), 5000u);
}

}  // namespace
}  // namespace tl::app::widgets
