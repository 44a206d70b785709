#include "tl/app/tool_kind.hpp"

namespace tl::app {

namespace {

struct ToolRow {
    std::string_view key;
    std::string_view title_key;
    std::string_view description_key;
    ToolGroup group;
};

// Indexed by the ToolKind value.
constexpr std::array<ToolRow, 10> kRows = {{
    {"", "app.title", "", ToolGroup::Core},
    {"parse", "titles.parse", "tools.parse.description", ToolGroup::Core},
    {"minify", "titles.minify", "tools.minify.description", ToolGroup::Core},
    {"editor", "titles.editor", "tools.editor.description", ToolGroup::Core},
    {"json5", "titles.json5", "tools.json5.description", ToolGroup::Enhance},
    {"convert", "titles.convert", "tools.convert.description", ToolGroup::Convert},
    {"diff", "titles.diff", "tools.diff.description", ToolGroup::Enhance},
    {"jsonpath", "titles.jsonpath", "tools.jsonpath.description", ToolGroup::Enhance},
    {"history", "titles.history", "tools.history.description", ToolGroup::Utility},
    {"utilities", "titles.utilities", "tools.utilities.description", ToolGroup::Utility},
}};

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
