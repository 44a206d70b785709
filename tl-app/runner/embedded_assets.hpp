// Files built into the executable: the CJK, Latin punctuation and icon font
// subsets, the characters of the interface texts and the window icon (see
// runner/CMakeLists.txt).
#pragma once

#include <span>
#include <string_view>

#include "theme/fonts.hpp"

namespace tl::app::runner {

std::span<const unsigned char> embedded_cjk_font();
std::span<const unsigned char> embedded_latin_font();
std::span<const unsigned char> embedded_icon_font();
std::string_view embedded_interface_chars();
std::span<const unsigned char> embedded_window_icon();

// The embedded fonts as the font set takes them.
inline theme::EmbeddedFonts embedded_fonts() {
    return {embedded_cjk_font(), embedded_latin_font(), embedded_icon_font(), embedded_interface_chars()};
}

}  // namespace tl::app::runner
