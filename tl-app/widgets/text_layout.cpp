/*
 * Measures UTF-8 text per character with an ImGui font. FontMetrics scales the font's advances to
 * the requested size once and caches the ASCII ones and the replacement box width; decode,
 * wrap_rows, text_width and offset_at_x all read widths through it.
 */
#include "widgets/text_layout.hpp"

#include "theme/fonts.hpp"
#include "tl/base/unicode.hpp"
#include "widgets/text_chars.hpp"

namespace tl::app::widgets {

FontMetrics::FontMetrics(const ImFont* font, float size)
    : font_(font),
      size_(size),
      scale_(size / font->FontSize),
      box_advance_(font->FallbackAdvanceX * scale_),
      box_glyph_(font->FindGlyphNoFallback(theme::kBoxCharacter)) {
    for (char32_t c = 0; c < 0x80; ++c) {
        // An ASCII character the font lacks takes the box width, except a tab, which keeps the
        // font's own advance.
        ascii_[c] =
            glyph(c) != nullptr || c == '\t' ? font_->GetCharAdvance(static_cast<ImWchar>(c)) * scale_ : box_advance_;
    }
    ascii_[static_cast<unsigned char>('\r')] = 0.0f;
}

char32_t decode(std::string_view text, std::size_t& pos) {
    const auto b = static_cast<unsigned char>(text[pos]);
    if (b < 0x80) {
        ++pos;
        return b;
    }
    return unicode::next_char(text, pos);
}

// x is the width since row_start; last_break and x_at_break record the latest break opportunity,
// so on overflow the row restarts there and x keeps only the width after it. Example with each
// character 1 wide, width 3 and no break opportunity: "abcdefg" gives rows 0, 3, 6.
void wrap_rows(std::string_view bytes, const FontMetrics& metrics, float width, std::vector<std::uint32_t>& rows) {
    rows.assign(1, 0);
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::size_t row_start = 0;
    std::size_t last_break = kNone;  // offset a row may start at
    float x = 0.0f;
    float x_at_break = 0.0f;
    char32_t previous = 0;
    for (std::size_t pos = 0; pos < bytes.size();) {
        const std::size_t at = pos;
        const char32_t c = decode(bytes, pos);
        const float advance = metrics.advance(c);
        // No break is recorded before the first character.
        if (at > 0 && breaks_between(previous, c)) {
            last_break = at;
            x_at_break = x;
        }
        previous = c;
        const bool blank = c == ' ' || c == '\t' || c == 0x3000;
        // at > row_start puts at least one character on every row, so a character wider than the
        // row still moves on.
        if (!blank && at > row_start && x + advance > width) {
            if (last_break != kNone && last_break > row_start) {
                row_start = last_break;
                x -= x_at_break;
                rows.push_back(static_cast<std::uint32_t>(row_start));
            }
            // The word since the break is itself wider than a row.
            if (at > row_start && x + advance > width) {
                row_start = at;
                x = 0.0f;
                rows.push_back(static_cast<std::uint32_t>(row_start));
            }
            // A break before the new row start could not be used again.
            last_break = kNone;
        }
        x += advance;
    }
}

float text_width(std::string_view bytes, const FontMetrics& metrics) {
    float x = 0.0f;
    for (std::size_t pos = 0; pos < bytes.size();) x += metrics.advance(decode(bytes, pos));
    return x;
}

std::size_t offset_at_x(std::string_view bytes, float x, const FontMetrics& metrics) {
    float left = 0.0f;
    for (std::size_t pos = 0; pos < bytes.size();) {
        const std::size_t at = pos;
        const float advance = metrics.advance(decode(bytes, pos));
        // Snaps to the nearer edge: with an advance of 10, x of 4 returns the character's start, x
        // of 6 its end.
        if (x < left + advance * 0.5f) return at;
        left += advance;
    }
    return bytes.size();
}

}  // namespace tl::app::widgets
