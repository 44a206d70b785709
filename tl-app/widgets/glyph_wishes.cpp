/*
 * Collects characters the current font lacks into a GlyphWishes list kept in ImGui's IO user data
 * slot. The list is installed first and filled by later calls. Only non-ASCII basic-plane
 * characters other than U+FFFD are recorded. An immediate repeat is dropped, and the list stops
 * growing at 4096 entries.
 */
#include "widgets/glyph_wishes.hpp"

#include <imgui.h>

#include "tl/base/unicode.hpp"

namespace tl::app::widgets {

namespace {

// Casts whatever the user data slot holds, so that slot must hold a GlyphWishes or null.
GlyphWishes* installed() { return static_cast<GlyphWishes*>(ImGui::GetIO().UserData); }

}  // namespace

void install_glyph_wishes(GlyphWishes* wishes) { ImGui::GetIO().UserData = wishes; }

void wish_glyph(char32_t c) {
    if (c < 0x80 || c > 0xFFFF || c == 0xFFFD) return;
    GlyphWishes* wishes = installed();
    if (wishes == nullptr) return;
    // A frame meets the same missing character many times; keep the list short.
    if (!wishes->chars.empty() && wishes->chars.back() == c) return;
    if (wishes->chars.size() >= 4096) return;
    wishes->chars.push_back(c);
}

void wish_missing_glyphs(std::string_view text) {
    if (installed() == nullptr) return;
    const ImFont* font = ImGui::GetFont();
    if (font == nullptr) return;
    for (std::size_t pos = 0; pos < text.size();) {
        if (static_cast<unsigned char>(text[pos]) < 0x80) {
            ++pos;
            continue;
        }
        const char32_t c = unicode::next_char(text, pos);
        if (c <= 0xFFFF && font->FindGlyphNoFallback(static_cast<ImWchar>(c)) == nullptr) wish_glyph(c);
    }
}

}  // namespace tl::app::widgets
