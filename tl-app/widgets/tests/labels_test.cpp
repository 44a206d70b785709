// Labels drawn with the program's own fonts: texts of both families on one
// row share a baseline.
#include <gtest/gtest.h>

#include <imgui.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runner/embedded_assets.hpp"
#include "theme/fonts.hpp"
#include "widgets/glyph_label.hpp"
#include "widgets/layout.hpp"
#include "widgets/tests/headless.hpp"

namespace tl::app::widgets {
namespace {

using theme::TextStyle;
using testing::DrawnGlyph;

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

}  // namespace
}  // namespace tl::app::widgets
