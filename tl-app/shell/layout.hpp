// The main layout: the tab strip and the active tab's page.
#pragma once

#include "tl/app/app_state.hpp"
#include "widgets/ui_context.hpp"

namespace tl::app::shell {

void layout_ui(AppState& app, widgets::UiContext& ui);

}  // namespace tl::app::shell
