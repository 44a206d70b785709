#include "theme/icons.hpp"

namespace tl::app::theme {

// Code points of the Phosphor regular icon font.
const std::array<char32_t, kIconCount> kIconCodepoints = {
    0xE256, 0xE248, 0xE232, 0xE270, 0xE2CE, 0xE2D8, 0xE1A0, 0xE4F6, 0xE3D4, 0xE6B6,
    0xE09E, 0xE1CA, 0xE094, 0xE30C, 0xE138, 0xE13A, 0xE136, 0xE13C, 0xE472, 0xE330,
    0xE560, 0xE288, 0xE3D0, 0xE4A6, 0xE038, 0xEC54, 0xE06C, 0xE058, 0xE19A, 0xE2A2,
    0xE2C2, 0xE860, 0xE1BC, 0xE914, 0xE0A0, 0xE27C, 0xE1A0, 0xE5D4, 0xE484, 0xE67C,
    0xE476, 0xE184, 0xE4E2,
};

char32_t icon_codepoint(Icon icon) {
    const auto index = static_cast<std::size_t>(icon);
    return index < kIconCount ? kIconCodepoints[index] : kIconCodepoints[static_cast<std::size_t>(Icon::Info)];
}

std::string icon_text(Icon icon) {
    // Every code point lies in U+0800..U+FFFF: three bytes.
    const char32_t cp = icon_codepoint(icon);
    std::string out;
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

Icon tool_icon(ToolKind tool) {
    switch (tool) {
        case ToolKind::Home: return Icon::Home;
        case ToolKind::Parse: return Icon::ParseTool;
        case ToolKind::Minify: return Icon::Minify;
        case ToolKind::Editor: return Icon::EditorTool;
        case ToolKind::Json5: return Icon::Json5Tool;
        case ToolKind::Convert: return Icon::ConvertTool;
        case ToolKind::Diff: return Icon::DiffTool;
        case ToolKind::JsonPath: return Icon::Query;
        case ToolKind::History: return Icon::HistoryTool;
        case ToolKind::Utilities: return Icon::UtilitiesTool;
    }
    return Icon::ParseTool;
}

Icon theme_icon(ThemeChoice theme_choice) {
    switch (theme_choice) {
        case ThemeChoice::Light: return Icon::ThemeLight;
        case ThemeChoice::Dark: return Icon::ThemeDark;
        case ThemeChoice::System: break;
    }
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
