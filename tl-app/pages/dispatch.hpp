// The page of the active tab's tool, chosen every frame.
#pragma once

#include "tl/app/app_state.hpp"
#include "widgets/ui_context.hpp"

namespace tl::app::pages {

// Draws the page of the active tab inside the current window region.
void active_page_ui(AppState& app, widgets::UiContext& ui);

}  // namespace tl::app::pages
