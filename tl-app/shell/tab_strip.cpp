#include "shell/tab_strip.hpp"

#include <imgui.h>

#include "theme/icons.hpp"
#include "widgets/icon_button.hpp"
#include "widgets/user_text_items.hpp"
#include "widgets/framed_items.hpp"

namespace tl::app::shell {

void tab_strip_ui(AppState& app) {
    std::vector<TabEntry> entries;
    entries.reserve(app.tabs().size());
    for (std::size_t i = 0; i < app.tabs().size(); ++i) {
        const Tab& tab = app.tabs()[i];
        entries.push_back({tab.title, tab_button_label(tab), i, tab.id});
    }
    TabStripClicks clicks;
    tab_buttons_ui(entries, app.active_index(), clicks);
    apply_tab_strip_clicks(app, clicks);
    ImGui::Dummy(ImVec2(0.0f, 2.0f));
}

void tab_buttons_ui(const std::vector<TabEntry>& entries, std::optional<std::size_t> active, TabStripClicks& clicks) {
    // Texts sit on the buttons' text line, so tab titles and icons align.
    ImGui::AlignTextToFramePadding();
    for (const TabEntry& entry : entries) {
        // Titles repeat (two files of the same name): the tab id tells them apart.
        ImGui::PushID(static_cast<int>(entry.id));
        if (widgets::selectable_text("##tab", entry.label, active == entry.index)) clicks.select = entry.index;
        ImGui::SameLine();
        if (widgets::icon_button(theme::Icon::Close, entry.title)) clicks.close = entry.index;
        ImGui::SameLine();
        ImGui::PopID();
    }
    if (widgets::button(theme::icon_text(theme::Icon::NewTab).c_str())) clicks.new_tab = true;
}

}  // namespace tl::app::shell
