// The settings window's body: theme, language and font size, applied and
// written at once.
#pragma once

#include "tl/app/app/app_state.hpp"
#include "widgets/ui_context.hpp"

namespace tl::app::shell {

void settings_window_ui(AppState& app, widgets::UiContext& ui);
// The font-size choices 85%, 100%, 115%, 130% in one row.
void font_scale_menu_ui(AppState& app);

}  // namespace tl::app::shell
