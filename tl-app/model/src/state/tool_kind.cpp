/*
 * Looks up each tool's keys and group in kToolRows by the ToolKind value, and maps between group
 * and catalogue keys and from a key back to a tool.
 */
#include "tl/app/state/tool_kind.hpp"

namespace tl::app {

namespace {

// Row i must describe the tool with value i, and kTools must list the values 1, 2, … in order,
// giving exactly one row more than kTools.
constexpr bool in_tool_order() {
    for (std::size_t i = 0; i < kToolRows.size(); ++i) {
        if (static_cast<std::size_t>(kToolRows[i].tool) != i) return false;
    }
    // The side bar walks every tool but Home, in value order.
    for (std::size_t i = 0; i < kTools.size(); ++i) {
        if (static_cast<std::size_t>(kTools[i]) != i + 1) return false;
    }
    return kTools.size() + 1 == kToolRows.size();
}
static_assert(in_tool_order(), "one row per tool, in ToolKind order");

const ToolRow& row(ToolKind tool) {
    auto index = static_cast<std::size_t>(tool);
    // An out-of-range value falls back to row 1.
    return kToolRows[index < kToolRows.size() ? index : 1];
}

}  // namespace

std::string_view tool_key(ToolKind tool) { return row(tool).key; }
std::string_view tool_title_key(ToolKind tool) { return row(tool).title_key; }
std::string_view tool_description_key(ToolKind tool) { return row(tool).description_key; }
// Only Home has no group.
bool has_group(ToolKind tool) { return tool != ToolKind::Home; }
ToolGroup tool_group(ToolKind tool) { return row(tool).group; }

std::string_view group_key(ToolGroup group) {
    switch (group) {
        case ToolGroup::Core: return "groups.core";
        case ToolGroup::Enhance: return "groups.enhance";
        case ToolGroup::Convert: return "groups.convert";
        case ToolGroup::Utility: return "groups.utility";
    }
    // Reached only for a value outside the listed groups.
    return "groups.core";
}

ToolKind tool_kind_from_key(std::string_view key) {
    for (ToolKind tool : kTools) {
        // Parse is skipped in the search and is also the result when nothing matches, so an
        // unknown key gives Parse.
        if (tool != ToolKind::Parse && row(tool).key == key) return tool;
    }
    return ToolKind::Parse;
}

}  // namespace tl::app
