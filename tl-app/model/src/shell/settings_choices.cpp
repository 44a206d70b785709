/*
 * Display strings for settings: a locale's own name, with the first name used for any value
 * outside the switch, and a font scale step such as 1.25 shown as "125%", matched within 0.001.
 */
#include "tl/app/shell/settings_choices.hpp"

#include <cmath>

namespace tl::app {

using i18n::Locale;

std::string_view locale_name(Locale locale) {
    switch (locale) {
        case Locale::ZhCn: return "简体中文";
        case Locale::ZhTw: return "繁體中文";
        case Locale::EnUs: return "English";
    }
    return "简体中文";
}

std::string font_scale_label(float step) {
    return std::to_string(std::lround(static_cast<double>(step) * 100.0)) + "%";
}

bool is_current_font_scale(float current, float step) { return std::fabs(current - step) < 0.001f; }

}  // namespace tl::app
