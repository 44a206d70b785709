// The side bar: the home entry and the tool catalogue in four groups,
// narrowed by the top bar's search text.
#pragma once

#include "tl/app/app/app_state.hpp"

namespace tl::app::shell {

void side_bar_ui(AppState& app);

// One catalogue entry, selected while the active tab holds the tool; its
// description is the tooltip. Returns whether it was clicked.
bool nav_button(const AppState& app, ToolKind tool);

}  // namespace tl::app::shell
