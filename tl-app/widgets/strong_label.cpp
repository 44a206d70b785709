#include "widgets/strong_label.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <cfloat>

#include "theme/fonts.hpp"
#include "tl/base/unicode.hpp"
#include "widgets/glyph_wishes.hpp"

namespace tl::app::widgets {

namespace {

struct StrongFont {
    ImFont* font;
    float size;   // the toolkit's font size
    float pixel;  // one framebuffer pixel, in points
};

StrongFont strong_font(float em) {
    ImFont* font = ImGui::GetFont();
    const float size = em > 0.0f ? theme::em_font_size(*font, em) : ImGui::GetFontSize();
    const float scale = ImGui::GetIO().DisplayFramebufferScale.x;
    return {font, size, scale > 0.0f ? 1.0f / scale : 1.0f};
}

// Calls `glyph(c, x)` for each character with its left edge, and returns
// the width: every advance plus one pixel.
template <class Glyph>
float walk(const StrongFont& f, std::string_view text, Glyph&& glyph) {
    const float scale = f.size / f.font->FontSize;
    float x = 0.0f;
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = unicode::next_char(text, pos);
        if (c == '\n' || c == '\r') continue;
        const ImWchar shown = c <= 0xFFFF ? static_cast<ImWchar>(c) : theme::kBoxCharacter;
        glyph(shown, x);
        x += f.font->GetCharAdvance(shown) * scale + f.pixel;
    }
    return x;
}

}  // namespace

float strong_text_width(std::string_view text, float em) {
    return walk(strong_font(em), text, [](ImWchar, float) {});
}

void label_strong(std::string_view text, float em) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    if (window->SkipItems) return;
    const StrongFont f = strong_font(em);
    const ImVec2 size(walk(f, text, [](ImWchar, float) {}), f.size);
    const ImVec2 pos(window->DC.CursorPos.x, window->DC.CursorPos.y + window->DC.CurrLineTextBaseOffset);
    const ImRect bb(pos, ImVec2(pos.x + size.x, pos.y + size.y));
    ImGui::ItemSize(size, 0.0f);
    if (!ImGui::ItemAdd(bb, 0)) return;
    wish_missing_glyphs(text);
    // Recorded like any label's text when the toolkit logs what it draws.
    if (ImGui::GetCurrentContext()->LogEnabled) ImGui::LogRenderedText(&pos, text.data(), text.data() + text.size());
    const ImU32 color = ImGui::GetColorU32(ImGuiCol_Text);
    ImDrawList* draw = window->DrawList;
    walk(f, text, [&](ImWchar c, float x) {
        if (c == ' ') return;
        f.font->RenderChar(draw, f.size, ImVec2(pos.x + x, pos.y), color, c);
        // The box that stands for a character the font cannot show is the
        // same outline as in every other label.
        const ImFontGlyph* glyph = f.font->FindGlyph(c);
        if (glyph != nullptr && glyph->Codepoint == theme::kBoxCharacter) return;
        f.font->RenderChar(draw, f.size, ImVec2(pos.x + x + f.pixel, pos.y), color, c);
    });
}

}  // namespace tl::app::widgets
