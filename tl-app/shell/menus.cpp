#include "shell/menus.hpp"

#include <imgui.h>

#include <optional>

#include "theme/icons.hpp"
#include "tl/app/settings_choices.hpp"
#include "widgets/framed_items.hpp"
#include "widgets/layout.hpp"

namespace tl::app::shell {

namespace {

constexpr const char* kThemeMenuId = "tl-theme-menu";
constexpr const char* kLocaleMenuId = "tl-locale-menu";

}  // namespace

std::string theme_menu_button_text(const AppState& app, bool icon_only) {
    const ThemeChoice choice = app.prefs.theme();
    if (icon_only) return theme::icon_text(theme::theme_icon(choice));
    return theme::icon_label_text(theme::theme_icon(choice), app.texts.tr(theme_label_key(choice)));
}

std::string locale_menu_button_text(const AppState& app, bool icon_only) {
    if (icon_only) return theme::icon_text(theme::Icon::Language);
    return theme::icon_label_text(theme::Icon::Language, locale_name(app.texts.locale()));
}

void theme_menu_button(AppState& app, bool icon_only) {
    // The identifier stays while the face changes with the choice.
    const std::string text = theme_menu_button_text(app, icon_only) + "###tl-theme-button";
    widgets::menu_button(text.c_str(), kThemeMenuId);
    if (icon_only) widgets::tooltip_for_last_item(theme_menu_button_text(app));
    if (ImGui::BeginPopup(kThemeMenuId)) {
        theme_menu_ui(app);
        ImGui::EndPopup();
    }
}

void theme_menu_ui(AppState& app) {
    std::optional<ThemeChoice> chosen;
    for (ThemeChoice choice : kThemeChoices) {
        const std::string label = app.texts.tr(theme_label_key(choice));
        ImGui::PushID(static_cast<int>(choice));
        if (widgets::selectable(label.c_str(), app.prefs.theme() == choice)) chosen = choice;
        ImGui::PopID();
    }
    if (chosen) app.set_theme_choice(*chosen);
}

void locale_menu_button(AppState& app, bool icon_only) {
    const std::string text = locale_menu_button_text(app, icon_only) + "###tl-locale-button";
    widgets::menu_button(text.c_str(), kLocaleMenuId);
    if (icon_only) widgets::tooltip_for_last_item(locale_menu_button_text(app));
    if (ImGui::BeginPopup(kLocaleMenuId)) {
        locale_menu_ui(app);
        ImGui::EndPopup();
    }
}

void locale_menu_ui(AppState& app) {
    std::optional<Locale> chosen;
    for (Locale locale : i18n::kAllLocales) {
        const std::string name(locale_name(locale));
        ImGui::PushID(static_cast<int>(locale));
        if (widgets::selectable(name.c_str(), app.texts.locale() == locale)) chosen = locale;
        ImGui::PopID();
    }
    if (chosen) app.set_locale(*chosen);
}

}  // namespace tl::app::shell
