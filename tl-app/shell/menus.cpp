/*
 * Builds the theme and language menu buttons and the menus they open. Each button's face comes
 * from its text function plus a fixed "###" identifier, so the button keeps its identity while the
 * face changes. The menu body is drawn, and end_menu called, only when begin_menu_button reports
 * the menu open. Each menu fills entries from a fixed choice table, marks the current one as
 * selected, and hands a picked choice to AppState to apply.
 */
#include "shell/menus.hpp"

#include <imgui.h>

#include <array>
#include <optional>

#include "theme/icons.hpp"
#include "tl/app/shell/settings_choices.hpp"
#include "widgets/framed_items.hpp"
#include "widgets/menus.hpp"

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

void theme_menu_button(AppState& app, widgets::UiContext& ui, bool icon_only) {
    // The identifier stays while the face changes with the choice.
    const std::string text = theme_menu_button_text(app, icon_only) + "###tl-theme-button";
    // Recomputed without icon_only, so the tooltip carries the icon and the label together.
    const std::string tooltip = icon_only ? theme_menu_button_text(app) : std::string();
    if (widgets::begin_menu_button(text.c_str(), kThemeMenuId, tooltip)) {
        theme_menu_ui(app, ui);
        widgets::end_menu();
    }
}

void theme_menu_ui(AppState& app, widgets::UiContext& ui) {
    // The translated labels are held in their own array for the whole call, because each entry's
    // text is taken from labels[i].
    std::array<std::string, kThemeChoices.size()> labels;
    std::array<widgets::MenuEntry, kThemeChoices.size()> entries;
    for (std::size_t i = 0; i < kThemeChoices.size(); ++i) {
        labels[i] = app.texts.tr(theme_label_key(kThemeChoices[i]));
        entries[i] = {.text = labels[i], .selected = app.prefs.theme() == kThemeChoices[i]};
    }
    // The returned index is a position in entries, which follows kThemeChoices' order one for one:
    // index 1 picks kThemeChoices[1].
    if (const std::optional<std::size_t> chosen = widgets::menu_entries(ui, entries)) {
        app.set_theme_choice(kThemeChoices[*chosen]);
    }
}

void locale_menu_button(AppState& app, widgets::UiContext& ui, bool icon_only) {
    const std::string text = locale_menu_button_text(app, icon_only) + "###tl-locale-button";
    const std::string tooltip = icon_only ? locale_menu_button_text(app) : std::string();
    if (widgets::begin_menu_button(text.c_str(), kLocaleMenuId, tooltip)) {
        locale_menu_ui(app, ui);
        widgets::end_menu();
    }
}

void locale_menu_ui(AppState& app, widgets::UiContext& ui) {
    std::array<widgets::MenuEntry, i18n::kAllLocales.size()> entries;
    for (std::size_t i = 0; i < i18n::kAllLocales.size(); ++i) {
        entries[i] = {.text = locale_name(i18n::kAllLocales[i]),
                      .selected = app.texts.locale() == i18n::kAllLocales[i]};
    }
    // The index maps straight back into kAllLocales. A choice of the current locale is passed on
    // as well.
    if (const std::optional<std::size_t> chosen = widgets::menu_entries(ui, entries)) {
        app.set_locale(i18n::kAllLocales[*chosen]);
    }
}

}  // namespace tl::app::shell
