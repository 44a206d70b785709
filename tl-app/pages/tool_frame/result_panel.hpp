// The result beside the editor: the size summary and the chosen view of the
// tab's output or document.
#pragma once

#include "tl/app/app/app_state.hpp"

namespace tl::app::pages {

void result_panel_ui(AppState& app, Tab& tab);

}  // namespace tl::app::pages
