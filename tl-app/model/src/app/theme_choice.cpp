#include "tl/app/theme_choice.hpp"

namespace tl::app {

ThemeChoice theme_choice_from_text(std::string_view text) {
    if (text == "light") return ThemeChoice::Light;
    if (text == "dark") return ThemeChoice::Dark;
    return ThemeChoice::System;
}

std::string_view theme_text(ThemeChoice choice) {
    switch (choice) {
        case ThemeChoice::Light: return "light";
        case ThemeChoice::Dark: return "dark";
        case ThemeChoice::System: break;
    }
    return "system";
}

}  // namespace tl::app
