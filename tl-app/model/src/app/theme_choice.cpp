/*
 * Maps each theme choice to its settings-file word and menu label key through one table. Reading
 * text is exact and case-sensitive, so anything unknown becomes System.
 */
#include "tl/app/app/theme_choice.hpp"

#include <cstddef>

namespace tl::app {

namespace {

struct ThemeChoiceRow {
    ThemeChoice choice;
    std::string_view text;       // in the settings file
    std::string_view label_key;  // of the menu entry
};

constexpr std::array<ThemeChoiceRow, 3> kRows = {{
    {.choice = ThemeChoice::Light, .text = "light", .label_key = "layout.theme.light"},
    {.choice = ThemeChoice::Dark, .text = "dark", .label_key = "layout.theme.dark"},
    {.choice = ThemeChoice::System, .text = "system", .label_key = "layout.theme.system"},
}};
// Table rows are looked up by the enum's numeric value, so their order must match kThemeChoices.
static_assert(kRows.size() == kThemeChoices.size() && kRows[0].choice == kThemeChoices[0] &&
                  kRows[1].choice == kThemeChoices[1] && kRows[2].choice == kThemeChoices[2],
              "one row per choice, in menu order");

// Values outside the enumeration follow the desktop.
const ThemeChoiceRow& row(ThemeChoice choice) {
    const auto index = static_cast<std::size_t>(choice);
    // An out-of-range value falls back to the System row, so the lookup never reads past the
    // table.
    return kRows[index < kRows.size() ? index : static_cast<std::size_t>(ThemeChoice::System)];
}

}  // namespace

// "Dark", an empty string or any other word yields System.
ThemeChoice theme_choice_from_text(std::string_view text) {
    if (text == "light") return ThemeChoice::Light;
    if (text == "dark") return ThemeChoice::Dark;
    return ThemeChoice::System;
}

std::string_view theme_text(ThemeChoice choice) { return row(choice).text; }
std::string_view theme_label_key(ThemeChoice choice) { return row(choice).label_key; }

}  // namespace tl::app
