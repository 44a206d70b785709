// The action buttons of the tool frame, by tool.
#pragma once

#include <string_view>
#include <vector>

#include "theme/icons.hpp"
#include "tl/app/app/app_state.hpp"

namespace tl::app::pages {

struct ToolAction {
    theme::Icon icon;
    std::string_view label_key;
    void (*run)(AppState& app);
};

// The actions from the right end of the row towards the left: copy result
// (rightmost), minify, convert (JSON5 only), format.
std::vector<ToolAction> tool_actions(ToolKind tool);

}  // namespace tl::app::pages
