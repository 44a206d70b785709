// The search and replace bar above a tab's editor.
#pragma once

#include "tl/app/app/app_state.hpp"
#include "widgets/ui_context.hpp"

namespace tl::app::pages {

// Draws the bar of the tab's search (call while it is open): search field,
// match case, regex and close; the match counter with previous and next;
// the replace row in replace mode.
void search_bar_ui(AppState& app, Tab& tab, widgets::UiContext& ui);

}  // namespace tl::app::pages
