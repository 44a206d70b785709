#include "shell/side_bar.hpp"

#include <imgui.h>

#include "pages/dispatch.hpp"
#include "theme/icons.hpp"
#include "tl/app/shell/tool_catalogue.hpp"
#include "widgets/framed_items.hpp"
#include "widgets/layout.hpp"
#include "widgets/strong_label.hpp"

namespace tl::app::shell {

void side_bar_ui(AppState& app) {
    if (nav_button(app, ToolKind::Home)) app.open_tool(ToolKind::Home);
    // The search field was drawn earlier in this frame: its text counts now.
    for (const ToolSection& section : tool_sections(app.texts, app.shell.tool_filter)) {
        ImGui::Dummy(ImVec2(0.0f, 8.0f));
        widgets::label_strong(app.texts.tr(group_key(section.group)));
        for (ToolKind tool : section.tools) {
            if (nav_button(app, tool)) app.open_tool(tool);
        }
    }
}

bool nav_button(const AppState& app, ToolKind tool) {
    const Tab* active = app.tabs.active();
    const bool selected = active != nullptr && active->tool == tool;
    const std::string text = theme::icon_label_text(pages::tool_icon(tool), app.texts.tr(tool_title_key(tool)));
    ImGui::PushID(static_cast<int>(tool));
    const bool clicked = widgets::selectable(text.c_str(), selected);
    const std::string_view description_key = tool_description_key(tool);
    // Beside the entry, so that it hides neither the entry nor the next.
    if (!description_key.empty() && ImGui::IsItemHovered()) {
        widgets::tooltip_for_last_item(app.texts.tr(description_key), widgets::TooltipSide::Right);
    }
    ImGui::PopID();
    return clicked;
}

}  // namespace tl::app::shell
