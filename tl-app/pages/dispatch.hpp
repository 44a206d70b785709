// The page of the active tab's tool, chosen every frame.
#pragma once

#include "theme/icons.hpp"
#include "tl/app/app/app_state.hpp"
#include "widgets/ui_context.hpp"

namespace tl::app::pages {

// Draws the page of the active tab inside the current window region.
void active_page_ui(AppState& app, widgets::UiContext& ui);

// The icon of the tool's buttons, tabs and menu entries.
theme::Icon tool_icon(ToolKind tool);

}  // namespace tl::app::pages
