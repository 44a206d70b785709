#include "tl/app/tool_catalogue.hpp"

#include "tl/app/text.hpp"

namespace tl::app {

std::string tool_filter_query(std::string_view filter) { return lowercase_text(trim_text(filter)); }

std::vector<ToolSection> tool_sections(const AppState& app) {
    const std::string query = tool_filter_query(app.tool_filter);
    std::vector<ToolSection> sections;
    for (ToolGroup group : kToolGroups) {
        std::vector<ToolKind> tools = matching_tools(app, group, query);
        if (!tools.empty()) sections.push_back({group, std::move(tools)});
    }
    return sections;
}

}  // namespace tl::app
