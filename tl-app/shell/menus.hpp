// The theme and language menu buttons, shown both in the top bar and in the
// settings window.
#pragma once

#include <string>

#include "tl/app/app_state.hpp"
#include "widgets/ui_context.hpp"

namespace tl::app::shell {

// The buttons' texts (the top bar measures them before placing them).
std::string theme_menu_button_text(const AppState& app);
std::string locale_menu_button_text(const AppState& app);

// A button showing the current theme; it opens a menu of the three choices
// below it. Choosing one (the current one too) stores it, restyles and
// writes the settings.
void theme_menu_button(AppState& app, widgets::UiContext& ui);
void theme_menu_ui(AppState& app, widgets::UiContext& ui);

// A button showing the current language by its own name; its menu switches
// the interface language (the current one too: the settings are written).
void locale_menu_button(AppState& app, widgets::UiContext& ui);
void locale_menu_ui(AppState& app, widgets::UiContext& ui);

}  // namespace tl::app::shell
