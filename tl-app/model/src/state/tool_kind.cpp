#include "tl/app/state/tool_kind.hpp"

namespace tl::app {

namespace {

struct ToolRow {
    ToolKind tool;
    std::string_view key;
    std::string_view title_key;
    std::string_view description_key;
    ToolGroup group;
};

// In ToolKind order. (The window's side of a tool, its icon and page, is the
// pages' row of the tool.)
constexpr std::array<ToolRow, kToolKindCount> kRows = {{
    {.tool = ToolKind::Home, .key = "", .title_key = "app.title", .description_key = "", .group = ToolGroup::Core},
    {.tool = ToolKind::Parse, .key = "parse", .title_key = "titles.parse",
     .description_key = "tools.parse.description", .group = ToolGroup::Core},
    {.tool = ToolKind::Minify, .key = "minify", .title_key = "titles.minify",
     .description_key = "tools.minify.description", .group = ToolGroup::Core},
    {.tool = ToolKind::Editor, .key = "editor", .title_key = "titles.editor",
     .description_key = "tools.editor.description", .group = ToolGroup::Core},
    {.tool = ToolKind::Json5, .key = "json5", .title_key = "titles.json5",
     .description_key = "tools.json5.description", .group = ToolGroup::Enhance},
    {.tool = ToolKind::Convert, .key = "convert", .title_key = "titles.convert",
     .description_key = "tools.convert.description", .group = ToolGroup::Convert},
    {.tool = ToolKind::Diff, .key = "diff", .title_key = "titles.diff",
     .description_key = "tools.diff.description", .group = ToolGroup::Enhance},
    {.tool = ToolKind::JsonPath, .key = "jsonpath", .title_key = "titles.jsonpath",
     .description_key = "tools.jsonpath.description", .group = ToolGroup::Enhance},
    {.tool = ToolKind::History, .key = "history", .title_key = "titles.history",
     .description_key = "tools.history.description", .group = ToolGroup::Utility},
    {.tool = ToolKind::Utilities, .key = "utilities", .title_key = "titles.utilities",
     .description_key = "tools.utilities.description", .group = ToolGroup::Utility},
}};

constexpr bool in_tool_order() {
    for (std::size_t i = 0; i < kRows.size(); ++i) {
        if (static_cast<std::size_t>(kRows[i].tool) != i) return false;
    }
    // The side bar walks every tool but Home, in value order.
    for (std::size_t i = 0; i < kTools.size(); ++i) {
        if (static_cast<std::size_t>(kTools[i]) != i + 1) return false;
    }
    return kTools.size() + 1 == kRows.size();
}
static_assert(in_tool_order(), "one row per tool, in ToolKind order");

const ToolRow& row(ToolKind tool) {
    auto index = static_cast<std::size_t>(tool);
    return kRows[index < kRows.size() ? index : 1];
}

}  // namespace

std::string_view tool_key(ToolKind tool) { return row(tool).key; }
std::string_view tool_title_key(ToolKind tool) { return row(tool).title_key; }
std::string_view tool_description_key(ToolKind tool) { return row(tool).description_key; }
bool has_group(ToolKind tool) { return tool != ToolKind::Home; }
ToolGroup tool_group(ToolKind tool) { return row(tool).group; }

std::string_view group_key(ToolGroup group) {
    switch (group) {
        case ToolGroup::Core: return "groups.core";
        case ToolGroup::Enhance: return "groups.enhance";
        case ToolGroup::Convert: return "groups.convert";
        case ToolGroup::Utility: return "groups.utility";
    }
    return "groups.core";
}

ToolKind tool_kind_from_key(std::string_view key) {
    for (ToolKind tool : kTools) {
        if (tool != ToolKind::Parse && row(tool).key == key) return tool;
    }
    return ToolKind::Parse;
}

}  // namespace tl::app
