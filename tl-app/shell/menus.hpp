// The theme and language menu buttons, shown both in the top bar and in the
// settings window.
#pragma once

#include <string>

#include "tl/app/app/app_state.hpp"
#include "widgets/ui_context.hpp"

namespace tl::app::shell {

// The buttons' texts (the top bar measures them before placing them). With
// `icon_only` (a cramped top bar) the face is the icon alone and the whole
// text its tooltip.
std::string theme_menu_button_text(const AppState& app, bool icon_only = false);
std::string locale_menu_button_text(const AppState& app, bool icon_only = false);

// A button showing the current theme; it opens a menu of the three choices
// below it. Choosing one (the current one too) stores it, restyles and
// writes the settings.
void theme_menu_button(AppState& app, widgets::UiContext& ui, bool icon_only = false);
void theme_menu_ui(AppState& app, widgets::UiContext& ui);

// A button showing the current language by its own name; its menu switches
// the interface language (the current one too: the settings are written).
void locale_menu_button(AppState& app, widgets::UiContext& ui, bool icon_only = false);
void locale_menu_ui(AppState& app, widgets::UiContext& ui);

}  // namespace tl::app::shell
