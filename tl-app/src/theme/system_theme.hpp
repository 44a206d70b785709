// What the desktop says about light and dark.
#pragma once

#include <optional>
#include <string_view>

namespace tl::app::theme {

// Reads a colour-scheme answer of the desktop settings ("'prefer-dark'",
// "'prefer-light'", "'default'"): dark, light, or nothing for no preference.
std::optional<bool> parse_color_scheme(std::string_view answer);

// Asks the desktop: GTK_THEME (a ":dark" variant), then the GNOME interface
// colour scheme when the gsettings tool is installed. Nothing when neither
// says. Runs a short child process; call at start and on focus changes only.
std::optional<bool> probe_system_dark();

}  // namespace tl::app::theme
