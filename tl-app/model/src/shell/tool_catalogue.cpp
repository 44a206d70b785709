/*
 * Groups the tools into sections for each ToolGroup. A tool is kept only if the trimmed,
 * lowercased filter is found in its translated title or description, and groups left with no match
 * are dropped.
 */
#include "tl/app/shell/tool_catalogue.hpp"

#include "tl/app/lib/text.hpp"

namespace tl::app {

std::string tool_filter_query(std::string_view filter) { return lowercase_text(trim_text(filter)); }

std::vector<ToolKind> matching_tools(const Texts& texts, ToolGroup group, std::string_view query) {
    std::vector<ToolKind> found;
    for (ToolKind tool : kTools) {
        // Home has no group, so it never appears in any section.
        if (!has_group(tool) || tool_group(tool) != group) continue;
        // An empty query keeps every grouped tool; otherwise this is a substring test on
        // lowercased translations, so the query "path" matches a title "JSON Path".
        if (!query.empty() && lowercase_text(texts.tr(tool_title_key(tool))).find(query) == std::string::npos &&
            lowercase_text(texts.tr(tool_description_key(tool))).find(query) == std::string::npos) {
            continue;
        }
        found.push_back(tool);
    }
    return found;
}

std::vector<ToolSection> tool_sections(const Texts& texts, std::string_view tool_filter) {
    const std::string query = tool_filter_query(tool_filter);
    std::vector<ToolSection> sections;
    for (ToolGroup group : kToolGroups) {
        std::vector<ToolKind> tools = matching_tools(texts, group, query);
        // Sections follow kToolGroups order, and the tools inside each keep kTools order.
        if (!tools.empty()) sections.push_back({group, std::move(tools)});
    }
    return sections;
}

}  // namespace tl::app
