/*
 * Lays out the settings body as label-and-control pairs. It reuses the theme and language menu
 * buttons, then adds a row of font-scale selectables. A picked scale is collected during the loop
 * and applied only after the loop ends.
 */
#include "shell/settings_window.hpp"

#include <imgui.h>

#include <optional>

#include "shell/menus.hpp"
#include "tl/app/app/font_scale.hpp"
#include "tl/app/shell/settings_choices.hpp"
#include "widgets/framed_items.hpp"
#include "widgets/layout.hpp"

namespace tl::app::shell {

void settings_window_ui(AppState& app, widgets::UiContext& ui) {
    widgets::label(app.texts.tr("desktop.settings.theme"));
    theme_menu_button(app, ui);
    widgets::label(app.texts.tr("desktop.settings.locale"));
    locale_menu_button(app, ui);
    widgets::label(app.texts.tr("desktop.settings.fontScale"));
    font_scale_menu_ui(app);
    widgets::separator();
    widgets::label_styled(app.texts.tr("desktop.settings.autoSave"), theme::TextStyle::Small);
}

void font_scale_menu_ui(AppState& app) {
    // Applied after the loop, so every step in this frame is compared against the same stored
    // scale.
    std::optional<float> chosen;
    for (std::size_t i = 0; i < kFontScaleSteps.size(); ++i) {
        const float step = kFontScaleSteps[i];
        const std::string label = font_scale_label(step);
        if (i > 0) ImGui::SameLine();
        // Scopes each selectable's identifier by its index in the row.
        ImGui::PushID(static_cast<int>(i));
        const bool current = is_current_font_scale(app.prefs.font_scale(), step);
        // Sized to its label so the steps sit side by side on one line.
        if (widgets::selectable(label.c_str(), current, 0, ImVec2(widgets::text_width(label), 0.0f))) chosen = step;
        ImGui::PopID();
    }
    // Snapped, stored as the scale and in the settings, restyled and written.
    if (chosen) app.set_font_scale(*chosen);
}

}  // namespace tl::app::shell
