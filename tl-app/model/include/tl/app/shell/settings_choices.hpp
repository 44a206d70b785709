// The choices of the settings window and of the top bar's theme and language
// menus: their entries and how each entry reads.
#pragma once

#include <string>
#include <string_view>

#include "tl/app/app/theme_choice.hpp"
#include "tl/i18n/locale.hpp"

namespace tl::app {

// Each language's name in its own script, the same in every interface
// language: "简体中文", "繁體中文", "English".
std::string_view locale_name(i18n::Locale locale);

// A font-size step as a percentage: v x 100 rounded half away from zero, so
// 1.15 reads "115%" although 1.15f x 100 is slightly less.
std::string font_scale_label(float step);
// The step in force: within 0.001 of the current scale.
bool is_current_font_scale(float current, float step);

}  // namespace tl::app
