#include "pages/dispatch.hpp"

#include <imgui.h>

#include <string>

#include "theme/fonts.hpp"

namespace tl::app::pages {

void active_page_ui(AppState& app, widgets::UiContext&) {
    const Tab* tab = app.active_tab();
    if (!tab) {
        ImGui::TextUnformatted(app.tr("desktop.messages.noActiveTab").c_str());
        return;
    }
    if (ImFont* heading = theme::text_font(theme::TextStyle::Heading)) ImGui::PushFont(heading);
    ImGui::TextUnformatted(tab->title.c_str());
    if (theme::text_font(theme::TextStyle::Heading)) ImGui::PopFont();
    const std::uint64_t bytes = tab->oversized_size ? 0 : tab->input.size();
    ImGui::Text("%llu B", static_cast<unsigned long long>(bytes));
}

}  // namespace tl::app::pages
