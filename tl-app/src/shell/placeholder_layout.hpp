// A plain main layout until the shell draws the real one: a strip with the
// tabs' titles and the active tab's input size.
#pragma once

#include "tl/app/app_state.hpp"

namespace tl::app::shell {

void layout_ui(AppState& app);

}  // namespace tl::app::shell
