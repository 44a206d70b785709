/*
 * Builds the action buttons for a tool, ordered from the right end of the row to the left, adding
 * the convert action only for the JSON5 tool.
 */
#include "pages/tool_frame/tool_actions.hpp"

namespace tl::app::pages {

std::vector<ToolAction> tool_actions(ToolKind tool) {
    // The lambdas capture nothing, since run is a plain function pointer.
    std::vector<ToolAction> actions = {
        {theme::Icon::Copy, "actions.copyResult", [](AppState& app) { execute_command(app, Command::CopyResult); }},
        {theme::Icon::Minify, "actions.minify", [](AppState& app) { app.submit_minify(); }},
    };
    if (tool == ToolKind::Json5) {
        actions.push_back({theme::Icon::Convert, "actions.convert", [](AppState& app) { app.submit_json5(); }});
    }
    actions.push_back({theme::Icon::Format, "actions.format", [](AppState& app) { app.submit_format(); }});
    return actions;
}

}  // namespace tl::app::pages
