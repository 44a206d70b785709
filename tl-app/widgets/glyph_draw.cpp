/*
 * Draws one stretch of UTF-8 text straight into a draw list glyph by glyph, colouring each
 * character from sorted token runs and skipping characters outside the horizontal clip range. A
 * missing glyph is passed to wish_glyph and drawn as the font's box glyph. When the font has no
 * box glyph, a stroked box is added instead, after the glyph quads. Vertex space is reserved in
 * blocks, the unused part is returned at the end, and the pen's x where drawing stopped is
 * returned.
 */
#include "widgets/glyph_draw.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "widgets/glyph_wishes.hpp"

namespace tl::app::widgets {

namespace {

// Glyph quads per reserved block, each taking 6 indices and 4 vertices.
constexpr int kReserveGlyphs = 128;

// The colour at an offset, walking the token runs forwards.
class ColorWalker {
public:
    ColorWalker(const RowColors& colors, std::size_t begin) : colors_(colors) {
        if (colors_.runs == nullptr || colors_.run_count == 0) return;
        // Run starts are relative to colors_.base. upper_bound finds the first run starting after
        // begin, and the one before it covers begin, e.g. runs at 0, 5 and 9 with begin 6 give
        // index 1.
        const std::size_t relative = begin - colors_.base;
        const TokenRun* end = colors_.runs + colors_.run_count;
        const TokenRun* it = std::upper_bound(colors_.runs, end, relative,
                                              [](std::size_t at, const TokenRun& run) { return at < run.begin; });
        index_ = it == colors_.runs ? 0 : static_cast<std::size_t>(it - colors_.runs) - 1;
    }

    ImU32 at(std::size_t offset) {
        if (colors_.runs == nullptr || colors_.run_count == 0) return colors_.plain;
        const std::size_t relative = offset - colors_.base;
        while (index_ + 1 < colors_.run_count && colors_.runs[index_ + 1].begin <= relative) ++index_;
        return colors_.json->of(colors_.runs[index_].token);
    }

private:
    const RowColors& colors_;
    std::size_t index_ = 0;
};

struct Box {
    float x;
    float width;
    ImU32 color;
};

}  // namespace

float draw_glyphs(ImDrawList* list, const FontMetrics& metrics, std::string_view text, std::size_t begin,
                  std::size_t end, ImVec2 origin, float clip_min_x, float clip_max_x, const RowColors& colors) {
    const float scale = metrics.scale();
    // The pen starts on whole pixels so glyph edges stay crisp.
    const float y = std::floor(origin.y);
    float x = std::floor(origin.x);
    ColorWalker color(colors, begin);
    std::vector<Box> boxes;
    int reserved = 0;
    for (std::size_t pos = begin; pos < end;) {
        const std::size_t at = pos;
        const char32_t c = decode(text, pos);
        const float advance = metrics.advance(c);
        // Drawing stops at the first character starting past the right clip edge, so the returned
        // x is that character's start.
        if (x > clip_max_x) break;
        // Characters ending left of the clip are only advanced over; CR, space and tab draw
        // nothing.
        if (x + advance >= clip_min_x && c != '\r' && c != ' ' && c != '\t') {
            const ImFontGlyph* glyph = metrics.glyph(c);
            if (glyph == nullptr) {
                wish_glyph(c);
                // The font's own box, as every label draws it.
                glyph = metrics.box_glyph();
                if (glyph == nullptr) boxes.push_back({x, advance, color.at(at)});
            }
            if (glyph != nullptr && glyph->Visible) {
                if (reserved == 0) {
                    list->PrimReserve(6 * kReserveGlyphs, 4 * kReserveGlyphs);
                    reserved = kReserveGlyphs;
                }
                list->PrimRectUV(ImVec2(x + glyph->X0 * scale, y + glyph->Y0 * scale),
                                 ImVec2(x + glyph->X1 * scale, y + glyph->Y1 * scale), ImVec2(glyph->U0, glyph->V0),
                                 ImVec2(glyph->U1, glyph->V1), color.at(at));
                --reserved;
            }
        }
        x += advance;
    }
    // The reserved space that was not filled goes back to the list.
    if (reserved > 0) list->PrimUnreserve(6 * reserved, 4 * reserved);
    // A font without a box glyph of its own: boxes are strokes, drawn once
    // the glyph quads are closed.
    const float height = metrics.size();
    for (const Box& box : boxes) {
        // The inset is 12% of the advance, at least 1 px, e.g. an 8 px advance gives floor(0.96) =
        // 0, so 1 px.
        const float inset = std::max(1.0f, std::floor(box.width * 0.12f));
        list->AddRect(ImVec2(box.x + inset, y + height * 0.12f), ImVec2(box.x + box.width - inset, y + height * 0.88f),
                      box.color, 0.0f, 0, 1.0f);
    }
    return x;
}

}  // namespace tl::app::widgets
