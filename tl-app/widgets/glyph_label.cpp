/*
 * Draws a label as one ImGui item without passing its text to ImGui's text calls. Width comes from
 * text_width in the given FontMetrics. When a non-negative max_width is smaller than that width, a
 * prefix leaving room for kEllipsis is kept and the ellipsis is drawn after it. The two shorter
 * glyph_label overloads measure the text and delegate to the five-argument one. That one reserves
 * the item, logs it when logging is on, and hands the glyphs to draw_glyphs, clipped to the draw
 * list's current clip rectangle.
 */
#include "widgets/glyph_label.hpp"

#include <imgui_internal.h>

#include "tl/app/lib/text_cut.hpp"
#include "widgets/glyph_draw.hpp"
#include "widgets/text_layout.hpp"

namespace tl::app::widgets {

namespace {

// Bytes of the longest start of `text` no wider than `width`.
std::size_t fitting_prefix(std::string_view text, float width, const FontMetrics& metrics) {
    float x = 0.0f;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t at = pos;
        // decode moves pos past one character, and the returned offset is always one that decode
        // started from. Example: width 10 with advances 4, 4, 4 gives x = 4, 8, 12, so the start
        // of the third character is returned.
        x += metrics.advance(decode(text, pos));
        if (x > width) return at;
    }
    return text.size();
}

}  // namespace

FontMetrics current_font_metrics() { return FontMetrics(ImGui::GetFont(), ImGui::GetFontSize()); }

float glyph_text_width(std::string_view text) { return text_width(text, current_font_metrics()); }

float glyph_text_width(std::string_view text, const FontMetrics& metrics) { return text_width(text, metrics); }

float glyph_label(std::string_view text, ImU32 color, float max_width) {
    // Returns before any font metrics are built when the window skips its items.
    if (ImGui::GetCurrentWindow()->SkipItems) return 0.0f;
    return glyph_label(text, color, max_width, current_font_metrics());
}

float glyph_label(std::string_view text, ImU32 color, float max_width, const FontMetrics& metrics) {
    if (ImGui::GetCurrentWindow()->SkipItems) return 0.0f;
    return glyph_label(text, text_width(text, metrics), color, max_width, metrics);
}

float glyph_label(std::string_view text, float width, ImU32 color, float max_width, const FontMetrics& metrics) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    if (window->SkipItems) return 0.0f;
    std::string_view shown = text;
    bool cut = false;
    // A negative max_width means no limit. The prefix budget is floored at zero, so a max_width
    // narrower than the ellipsis keeps no text: only the ellipsis is drawn, and the width returned
    // exceeds max_width.
    if (max_width >= 0.0f && width > max_width) {
        const float ellipsis = text_width(kEllipsis, metrics);
        shown = text.substr(0, fitting_prefix(text, std::max(0.0f, max_width - ellipsis), metrics));
        cut = true;
        // Re-measured from the kept prefix, so the returned width is what is actually drawn.
        width = text_width(shown, metrics) + ellipsis;
    }
    ImVec2 at = window->DC.CursorPos;
    // The line's text base offset lowers the label to the text baseline of taller items earlier on
    // the same line.
    at.y += window->DC.CurrLineTextBaseOffset;
    const ImVec2 size(width, metrics.size());
    const ImRect box(at, ImVec2(at.x + size.x, at.y + size.y));
    ImGui::ItemSize(size, 0.0f);
    // A clipped item still takes its space and reports its width, but is neither logged nor drawn.
    if (!ImGui::ItemAdd(box, 0)) return width;
    // Logged as the toolkit's own labels are (its log copies a window's
    // texts), whole, never as a format.
    if (GImGui->LogEnabled) {
        ImGui::LogRenderedText(&at, shown.data(), shown.data() + shown.size());
        if (cut) ImGui::LogRenderedText(nullptr, kEllipsis.data(), kEllipsis.data() + kEllipsis.size());
    }
    RowColors colors;
    colors.plain = color;
    // The top clip rectangle holds min x in x and max x in z, so only glyphs within the visible
    // part are emitted.
    const ImVec4 clip = window->DrawList->_ClipRectStack.back();
    const float end = draw_glyphs(window->DrawList, metrics, shown, 0, shown.size(), at, clip.x, clip.z, colors);
    // The ellipsis continues from the x where the prefix's last glyph ended, in the same colour
    // and clip.
    if (cut)
        draw_glyphs(window->DrawList, metrics, kEllipsis, 0, kEllipsis.size(), ImVec2(end, at.y), clip.x, clip.z,
                    colors);
    return width;
}

}  // namespace tl::app::widgets
