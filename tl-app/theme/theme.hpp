// The program's look: the theme preference, the light and dark styles with
// the palette written into them, and the theme in force.
#pragma once

#include <imgui.h>

#include <cstdint>
#include <optional>

#include "theme/palette.hpp"

namespace tl::app::theme {

enum class Preference : std::uint8_t { Light = 0, Dark = 1, System = 2 };

// 0 light, 1 dark, anything else follows the desktop.
Preference preference_from_choice(std::uint8_t choice);

// When the desktop reports no theme the light one is used.
inline constexpr bool kFallbackDark = false;

// Dark when chosen, or under System when the desktop reports dark (the
// fallback when it reports nothing).
bool dark_in_effect(Preference preference, std::optional<bool> system_dark);

// The toolkit's stock visuals with the palette written over them.
ImGuiStyle make_style(bool dark);

struct ThemeStyles {
    ImGuiStyle light = make_style(false);
    ImGuiStyle dark = make_style(true);
};

// Whether the style in use is the dark one (its text colour is the palette's
// dark text), so views pick their colours without further state.
bool dark_style_in_use();

// A palette pair as a packed toolkit colour for the theme in use.
ImU32 color_u32(const ColorPair& pair);
ImVec4 color_vec(const ColorPair& pair);
ImVec4 to_vec(Rgb rgb, float alpha = 1.0f);

}  // namespace tl::app::theme
