// The main layout: the tab strip and the active tab's page.
#pragma once

#include "tl/app/app_state.hpp"

namespace tl::app::shell {

void layout_ui(AppState& app);

}  // namespace tl::app::shell
