#include "shell/layout.hpp"

#include <imgui.h>

#include <optional>
#include <string>

#include "pages/dispatch.hpp"
#include "theme/icons.hpp"

namespace tl::app::shell {

void layout_ui(AppState& app, widgets::UiContext& ui) {
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(viewport->WorkPos);
    ImGui::SetNextWindowSize(viewport->WorkSize);
    constexpr ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                       ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus;
    if (ImGui::Begin("##tl-main", nullptr, flags)) {
        // A click is recorded while the strip is drawn and applied after it.
        std::optional<std::size_t> select;
        bool new_tab = false;
        const auto& tabs = app.tabs();
        for (std::size_t i = 0; i < tabs.size(); ++i) {
            if (i > 0) ImGui::SameLine();
            ImGui::PushID(static_cast<int>(tabs[i].id));
            std::string label = tabs[i].title;
            if (tabs[i].changed) label += " \xE2\x80\xA2";
            const ImVec2 size = ImGui::CalcTextSize(label.c_str());
            if (ImGui::Selectable(label.c_str(), app.active_index() == i, 0, size)) select = i;
            ImGui::PopID();
        }
        if (!tabs.empty()) ImGui::SameLine();
        if (ImGui::Button(theme::icon_text(theme::Icon::NewTab).c_str())) new_tab = true;
        if (select) app.activate_tab(*select);
        if (new_tab) app.open_new_parse_tab();
        ImGui::Separator();

        pages::active_page_ui(app, ui);
    }
    ImGui::End();
}

}  // namespace tl::app::shell
