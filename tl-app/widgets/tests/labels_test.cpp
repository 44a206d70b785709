// Labels drawn with the program's own fonts: texts of both families on one
// row share a baseline, and a character the fonts cannot show is the same
// box in every label, title and notice.
#include <gtest/gtest.h>

#include <imgui.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runner/embedded_assets.hpp"
#include "theme/fonts.hpp"
#include "widgets/glyph_label.hpp"
#include "widgets/layout.hpp"
#include "widgets/strong_label.hpp"
#include "widgets/tests/headless.hpp"
#include "widgets/toast_view.hpp"

namespace tl::app::widgets {
namespace {

using testing::DrawnGlyph;
using theme::TextStyle;

class Labels : public ::testing::Test {
protected:
    static void SetUpTestSuite() { fonts_ = new theme::FontSet(theme::install_fonts(runner::embedded_fonts())); }
    static void TearDownTestSuite() { delete fonts_; }

    void use_scale(float scale) {
        ASSERT_TRUE(theme::build_font_atlas(*ImGui::GetIO().Fonts, *fonts_, scale));
        reader_.learn_atlas();
    }
    std::vector<DrawnGlyph> glyphs(const std::function<void()>& body) {
        ui_.frame(body);
        std::vector<DrawnGlyph> out;
        reader_.collect(testing::find_window("test"), out);
        return out;
    }

    static theme::FontSet* fonts_;
    testing::Headless ui_{ImVec2(900, 300)};
    testing::GlyphReader reader_;
};

theme::FontSet* Labels::fonts_ = nullptr;

// The bottom edges of the quads of `c`, in drawing order.
std::vector<float> bottoms(const std::vector<DrawnGlyph>& glyphs, char32_t c) {
    std::vector<float> out;
    for (const DrawnGlyph& g : glyphs) {
        if (g.c == c) out.push_back(g.max.y);
    }
    return out;
}

TEST_F(Labels, TextsOfBothFamiliesOnOneRowShareABaseline) {
    const ImU32 color = IM_COL32(0, 0, 0, 255);
    for (float scale : {0.85f, 1.0f, 1.3f}) {
        SCOPED_TRACE(scale);
        use_scale(scale);
        float body_line = 0.0f;
        float mono_line = 0.0f;
        // One row as the shortcuts window, the tree and the history table
        // draw theirs: a toolkit label and our glyph labels, in the body
        // font and in the monospace font, side by side.
        const auto row = glyphs([&] {
            label_styled("x\xE4\xB8\xAD", TextStyle::Body);  // x中
            ImGui::SameLine();
            label_styled("x\xE4\xB8\xAD", TextStyle::Monospace);
            ImGui::SameLine();
            {
                ScopedTextStyle mono(TextStyle::Monospace);
                mono_line = ImGui::GetTextLineHeight();
                glyph_label("x\xE4\xB8\xAD", color);
            }
            ImGui::SameLine();
            body_line = ImGui::GetTextLineHeight();
            glyph_label("x\xE4\xB8\xAD", color);
        });
        EXPECT_EQ(body_line, mono_line);
        // A Latin letter of each family's own face, and a Chinese character
        // (from the CJK face in both families), sit on one line.
        for (char32_t c : {U'x', U'\u4e2d'}) {
            const std::vector<float> y = bottoms(row, c);
            ASSERT_EQ(y.size(), 4u) << static_cast<unsigned>(c);
            const auto [low, high] = std::minmax_element(y.begin(), y.end());
            EXPECT_LE(*high - *low, 1.0f) << static_cast<unsigned>(c);
        }
    }
}

TEST_F(Labels, CharactersTheFontsCannotShowAreOneBoxEverywhere) {
    use_scale(1.0f);
    const ImFont* body = theme::text_font(TextStyle::Body);
    const ImFontGlyph* box = body->FindGlyphNoFallback(theme::kBoxCharacter);
    ASSERT_NE(box, nullptr);
    const ImFontGlyph* question = body->FindGlyphNoFallback('?');
    // emoji😀𝄞名.json, "a😀b", U+0FFF (in no font) and a strong 😀.
    const std::string name = "emoji\xF0\x9F\x98\x80\xF0\x9D\x84\x9E\xE5\x90\x8D.json";
    const auto drawn = glyphs([&] {
        label(name);
        glyph_label(
            "a\xF0\x9F\x98\x80"
            "b",
            IM_COL32(0, 0, 0, 255));
        label("\xE0\xBF\xBF");
        label_strong("\xF0\x9F\x98\x80");
    });
    std::u32string chars;
    for (const DrawnGlyph& g : drawn) chars += g.c;
    const char32_t b = theme::kBoxCharacter;
    EXPECT_EQ(chars, (std::u32string{U'e', U'm', U'o', U'j', U'i', b, b, U'\u540d', U'.', U'j', U's', U'o', U'n', U'a',
                                     b, U'b', b, b}));
    // The strong label draws its box once, not doubled like its letters.
    int box_quads = 0;
    for (const ImDrawVert& v : testing::find_window("test")->DrawList->VtxBuffer) {
        box_quads += v.uv.x == box->U0 && v.uv.y == box->V0;
    }
    EXPECT_EQ(box_quads, 5);

    // A toast's message, as after copying the path of such a key.
    Toasts toasts;
    const Instant now = Instant{} + std::chrono::hours(1);
    toasts.push(ToastKind::Success, "Copied path $[\"emoji\xF0\x9F\x98\x80 key\xF0\x9D\x84\x9E\"]", now);
    ImGui::NewFrame();
    show_toasts(toasts);
    const ImDrawList* list = ImGui::GetForegroundDrawList();
    ImGui::Render();
    int boxes = 0;
    int questions = 0;
    for (const ImDrawVert& v : list->VtxBuffer) {
        boxes += v.uv.x == box->U0 && v.uv.y == box->V0;
        questions += question != nullptr && v.uv.x == question->U0 && v.uv.y == question->V0;
    }
    EXPECT_EQ(boxes, 2);
    EXPECT_EQ(questions, 0);
}

}  // namespace
}  // namespace tl::app::widgets
