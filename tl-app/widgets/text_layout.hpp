// Measuring and wrapping text with an ImGui font, character by character as
// the text widget counts them: characters above U+FFFF and characters the
// font lacks take one replacement box, a carriage return takes no room.
#pragma once

#include <imgui.h>

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace tl::app::widgets {

class FontMetrics {
public:
    FontMetrics(const ImFont* font, float size);

    const ImFont* font() const { return font_; }
    float size() const { return size_; }
    float scale() const { return scale_; }
    // The font's own box glyph, or null when the font has none (a box is
    // then drawn as a rectangle of the same place).
    const ImFontGlyph* box_glyph() const { return box_glyph_; }

    // The glyph drawn for `c`, or null when a replacement box stands for it.
    const ImFontGlyph* glyph(char32_t c) const {
        return c <= 0xFFFF ? font_->FindGlyphNoFallback(static_cast<ImWchar>(c)) : nullptr;
    }
    float advance(char32_t c) const {
        if (c < 0x80 && c != '\r') return ascii_[c];
        if (c == '\r') return 0.0f;
        if (c > 0xFFFF || glyph(c) == nullptr) return box_advance_;
        return font_->GetCharAdvance(static_cast<ImWchar>(c)) * scale_;
    }

private:
    const ImFont* font_;
    float size_;
    float scale_;
    float box_advance_;
    const ImFontGlyph* box_glyph_;
    float ascii_[128];
};

// Decodes the character at `pos` and advances `pos` (ASCII without a call).
char32_t decode(std::string_view text, std::size_t& pos);

// Row starts, relative to the start of `bytes`, of greedy word wrapping at
// `width`: a row ends at a break opportunity (breaks_between) when the next
// word does not fit, or inside a word that is wider than a row. Blanks at a row's end hang
// past the width. rows[0] is 0.
void wrap_rows(std::string_view bytes, const FontMetrics& metrics, float width, std::vector<std::uint32_t>& rows);

// The width of `bytes`.
float text_width(std::string_view bytes, const FontMetrics& metrics);

// The character boundary in `bytes` nearest to `x`.
std::size_t offset_at_x(std::string_view bytes, float x, const FontMetrics& metrics);

}  // namespace tl::app::widgets
