// The tool catalogue of the side bar, narrowed by the tool search text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tl/app/app/texts.hpp"
#include "tl/app/state/tool_kind.hpp"

namespace tl::app {

// The search text as the filter compares it: white space removed at both
// ends, then lower-cased.
std::string tool_filter_query(std::string_view filter);

// The tools of a group, in value order, whose lower-cased title or
// description text contains `query` (already trimmed and lower-cased by the
// caller); every tool of the group for an empty query.
std::vector<ToolKind> matching_tools(const Texts& texts, ToolGroup group, std::string_view query);

struct ToolSection {
    ToolGroup group;
    std::vector<ToolKind> tools;  // in value order, never empty
};

// The groups, in display order, that have at least one tool matching the
// tool search text, each with its matching tools.
std::vector<ToolSection> tool_sections(const Texts& texts, std::string_view tool_filter);

}  // namespace tl::app
