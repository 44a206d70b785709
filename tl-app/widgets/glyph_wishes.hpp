// Characters about to be drawn that the font atlas lacks. The atlas holds
// the interface's own characters; a document's characters (Japanese kana,
// rarer Chinese characters, Cyrillic, …) are added from the system's fonts
// between frames when a widget meets them. The window installs a wish list
// in the toolkit's context (its user data slot); without one, nothing is
// recorded.
#pragma once

#include <string_view>
#include <vector>

namespace tl::app::widgets {

struct GlyphWishes {
    std::vector<char32_t> chars;
};

// Makes `wishes` the list that the calls below fill (null: none).
void install_glyph_wishes(GlyphWishes* wishes);

// A character of the basic plane that the current font lacks.
void wish_glyph(char32_t c);
// The characters of a text that the current font lacks (ASCII is skipped
// at once: the atlas always holds it).
void wish_missing_glyphs(std::string_view text);

}  // namespace tl::app::widgets
