// The page of the active tab's tool, chosen every frame.
#pragma once

#include "tl/app/app_state.hpp"

namespace tl::app::pages {

// Draws the page of the active tab inside the current window region.
void active_page_ui(AppState& app);

}  // namespace tl::app::pages
