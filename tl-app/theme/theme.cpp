/*
 * Maps a stored choice to a theme preference, decides whether dark is in effect, and builds the
 * light and dark toolkit styles by writing palette pairs over the stock dark or light colours.
 * Colour lookups for views do not keep their own theme state. They infer the theme from the
 * current style's text colour, so color_vec and color_u32 pick the dark half only while a style
 * whose text colour equals the palette's dark text is current.
 */
#include "theme/theme.hpp"

namespace tl::app::theme {

// Every value from 2 up falls to System, so an out-of-range stored byte still yields a usable
// preference.
Preference preference_from_choice(std::uint8_t choice) {
    switch (choice) {
        case 0: return Preference::Light;
        case 1: return Preference::Dark;
        default: return Preference::System;
    }
}

bool dark_in_effect(Preference preference, std::optional<bool> system_dark) {
    switch (preference) {
        case Preference::Light: return false;
        case Preference::Dark: return true;
        case Preference::System: break;
    }
    // Only System reaches here; a missing desktop report resolves to kFallbackDark, which is
    // light.
    return system_dark.value_or(kFallbackDark);
}

// Channels are 0–255 bytes scaled to 0–1, e.g. r 255 gives 1.0 and r 51 gives 0.2.
ImVec4 to_vec(Rgb rgb, float alpha) { return ImVec4(rgb.r / 255.0f, rgb.g / 255.0f, rgb.b / 255.0f, alpha); }

ImGuiStyle make_style(bool dark) {
    ImGuiStyle style;
    if (dark) {
        ImGui::StyleColorsDark(&style);
    } else {
        ImGui::StyleColorsLight(&style);
    }
    // c takes the half of a pair for this style's darkness and converts it, opaque unless an alpha
    // is given.
    auto c = [&](const ColorPair& pair, float alpha = 1.0f) { return to_vec(pair.pick(dark), alpha); };
    ImVec4* col = style.Colors;

    col[ImGuiCol_Text] = c(palette::text);
    // Resting and non-interactive widgets: surface fill, 1 px stroke frame.
    col[ImGuiCol_Button] = c(palette::surface);
    col[ImGuiCol_Border] = c(palette::stroke);
    // A transparent border shadow leaves only the one stroke colour around frames.
    col[ImGuiCol_BorderShadow] = ImVec4(0, 0, 0, 0);
    col[ImGuiCol_Separator] = c(palette::stroke);
    style.FrameBorderSize = kStrokeWidth;
    style.WindowBorderSize = kStrokeWidth;
    style.PopupBorderSize = kStrokeWidth;
    style.ChildBorderSize = kStrokeWidth;
    // Hovered and pressed widgets.
    col[ImGuiCol_ButtonHovered] = c(palette::hovered_surface);
    col[ImGuiCol_ButtonActive] = c(palette::hovered_surface);
    col[ImGuiCol_FrameBgHovered] = c(palette::hovered_surface);
    col[ImGuiCol_FrameBgActive] = c(palette::hovered_surface);
    col[ImGuiCol_HeaderHovered] = c(palette::hovered_surface);
    col[ImGuiCol_HeaderActive] = c(palette::hovered_surface);
    col[ImGuiCol_TabHovered] = c(palette::hovered_surface);
    col[ImGuiCol_SeparatorHovered] = c(palette::accent);
    col[ImGuiCol_SeparatorActive] = c(palette::accent);
    // Selection: the accent under selected items (their text in the
    // selection stroke's colour); a translucent one under selected text.
    col[ImGuiCol_Header] = c(palette::accent);
    col[ImGuiCol_TextSelectedBg] = c(palette::accent, 0.35f);
    col[ImGuiCol_CheckMark] = c(palette::accent);
    col[ImGuiCol_SliderGrab] = c(palette::accent);
    col[ImGuiCol_SliderGrabActive] = c(palette::accent);
    col[ImGuiCol_NavHighlight] = c(palette::accent);
    col[ImGuiCol_DragDropTarget] = c(palette::accent);
    col[ImGuiCol_ResizeGripHovered] = c(palette::accent);
    col[ImGuiCol_ResizeGripActive] = c(palette::accent);
    // Faint background: striped rows, headers, title bars, inactive tabs.
    col[ImGuiCol_TableRowBgAlt] = c(palette::surface);
    col[ImGuiCol_TableHeaderBg] = c(palette::surface);
    col[ImGuiCol_TableBorderStrong] = c(palette::stroke);
    col[ImGuiCol_TableBorderLight] = c(palette::stroke);
    col[ImGuiCol_MenuBarBg] = c(palette::surface);
    col[ImGuiCol_TitleBg] = c(palette::surface);
    col[ImGuiCol_TitleBgCollapsed] = c(palette::surface);
    col[ImGuiCol_TitleBgActive] = c(palette::hovered_surface);
    col[ImGuiCol_Tab] = c(palette::surface);
    col[ImGuiCol_TabUnfocused] = c(palette::surface);
    col[ImGuiCol_TabActive] = c(palette::panel);
    col[ImGuiCol_TabUnfocusedActive] = c(palette::panel);
    // Deepest background (text fields, scroll troughs), windows and panels.
    col[ImGuiCol_FrameBg] = c(palette::panel);
    col[ImGuiCol_ScrollbarBg] = c(palette::panel);
    col[ImGuiCol_WindowBg] = c(palette::panel);
    // Child windows get the panel colour at zero alpha, so their parent's background shows
    // through.
    col[ImGuiCol_ChildBg] = c(palette::panel, 0.0f);
    col[ImGuiCol_PopupBg] = c(palette::panel);
    return style;
}

bool dark_style_in_use() {
    // Only RGB is compared, with exact float equality, so any text colour not exactly the
    // palette's dark text reads as light.
    const ImVec4 text = ImGui::GetStyle().Colors[ImGuiCol_Text];
    const ImVec4 dark_text = to_vec(palette::text.dark);
    return text.x == dark_text.x && text.y == dark_text.y && text.z == dark_text.z;
}

ImVec4 color_vec(const ColorPair& pair) { return to_vec(pair.pick(dark_style_in_use())); }

ImU32 color_u32(const ColorPair& pair) { return ImGui::ColorConvertFloat4ToU32(color_vec(pair)); }

}  // namespace tl::app::theme
