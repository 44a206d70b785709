// The tool catalogue of the side bar, narrowed by the tool search text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tl/app/app_state.hpp"

namespace tl::app {

// The search text as the filter compares it: white space removed at both
// ends, then lower-cased.
std::string tool_filter_query(std::string_view filter);

struct ToolSection {
    ToolGroup group;
    std::vector<ToolKind> tools;  // in value order, never empty
};

// The groups, in display order, that have at least one tool matching the
// application's tool filter text, each with its matching tools.
std::vector<ToolSection> tool_sections(const AppState& app);

}  // namespace tl::app
