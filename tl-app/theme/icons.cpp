/*
 * Gives each Icon its code point in the icon font and encodes it as UTF-8 for labels, with icon
 * look-ups for theme and result-view choices. A compile-time check requires the icon table to list
 * icons in Icon order, so an icon's enum value can serve as its index.
 */
#include "theme/icons.hpp"

namespace tl::app::theme {

namespace {

constexpr bool in_icon_order() {
    for (std::size_t i = 0; i < kIcons.size(); ++i) {
        // Each table entry must sit at the position of its own icon.
        if (static_cast<std::size_t>(kIcons[i].icon) != i) return false;
    }
    // Error must be the last icon for the count to match.
    return static_cast<std::size_t>(Icon::Error) + 1 == kIconCount;
}
static_assert(in_icon_order(), "one code point per icon, in Icon order");

}  // namespace

char32_t icon_codepoint(Icon icon) {
    const auto index = static_cast<std::size_t>(icon);
    // Values outside the enumeration fall back to the Info icon.
    return index < kIconCount ? kIconCodepoints[index] : kIconCodepoints[static_cast<std::size_t>(Icon::Info)];
}

std::string icon_text(Icon icon) {
    // Every code point lies in U+0800..U+FFFF: three bytes.
    const char32_t cp = icon_codepoint(icon);
    std::string out;
    // For example, 0xE8F0 encodes as 0xEE 0xA3 0xB0.
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    return out;
}

std::string icon_label_text(Icon icon, std::string_view label) {
    std::string out = icon_text(icon);
    out.push_back(' ');
    out.append(label);
    return out;
}

Icon theme_icon(ThemeChoice theme_choice) {
    switch (theme_choice) {
        case ThemeChoice::Light: return Icon::ThemeLight;
        case ThemeChoice::Dark: return Icon::ThemeDark;
        case ThemeChoice::System: break;
    }
    // System and any unlisted value get the system-theme icon.
    return Icon::ThemeSystem;
}

Icon result_view_icon(ResultView view) {
    switch (view) {
        case ResultView::Text: return Icon::TextView;
        case ResultView::Tree: return Icon::TreeView;
        case ResultView::Table: return Icon::TableView;
    }
    return Icon::TextView;
}

}  // namespace tl::app::theme
