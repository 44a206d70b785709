// What the desktop says about light and dark.
#pragma once

#include <optional>
#include <string_view>

namespace tl::app::theme {

// Reads a colour-scheme answer of the desktop settings ("'prefer-dark'",
// "'prefer-light'", "'default'"): dark, light, or nothing for no preference.
std::optional<bool> parse_color_scheme(std::string_view answer);

// Asks the desktop: GTK_THEME (a ":dark" variant), then the desktop portal's
// appearance setting over the session bus, then the GNOME interface colour
// scheme when the gsettings tool is installed. Nothing when none of them
// says. Each answer may take a moment: call at start and on focus changes.
std::optional<bool> probe_system_dark();

}  // namespace tl::app::theme
