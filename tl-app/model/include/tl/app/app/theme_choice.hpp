// The interface theme the user chose, and how the settings file spells it.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace tl::app {

// Values as the settings and the theme code count them.
enum class ThemeChoice : std::uint8_t { Light = 0, Dark = 1, System = 2 };

// In menu order.
inline constexpr std::array<ThemeChoice, 3> kThemeChoices = {ThemeChoice::Light, ThemeChoice::Dark,
                                                             ThemeChoice::System};

// "light" and "dark" exactly; any other text follows the desktop.
ThemeChoice theme_choice_from_text(std::string_view text);
// "light", "dark", "system".
std::string_view theme_text(ThemeChoice choice);
// The menu entry's catalogue key: "layout.theme.light", "layout.theme.dark",
// "layout.theme.system".
std::string_view theme_label_key(ThemeChoice choice);

}  // namespace tl::app
