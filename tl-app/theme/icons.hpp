// The icon glyphs: characters of the embedded icon font, written into
// ordinary texts (the icon font stands last in both font families, so the
// glyph is found by fallback wherever the text is drawn).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "tl/app/app/theme_choice.hpp"
#include "tl/app/state/tool_kind.hpp"

namespace tl::app::theme {

// clang-format off
enum class Icon : std::uint8_t {
    Open = 0, Save, SaveAs, Settings, Info, Shortcuts, RecentFiles, Close, NewTab, Format,
    Minify = 10, Copy, Convert, Query, Previous, Next, ExpandAll, CollapseAll, ThemeLight, ThemeDark,
    ThemeSystem = 20, Language, Run, Delete, Restore, ClearAll, Encode, Decode, CurrentTime, Generate,
    Home = 30, ParseTool, EditorTool, Json5Tool, ConvertTool, DiffTool, HistoryTool, UtilitiesTool,
    TextView, TreeView,
    TableView = 40, Success, Error,
};
// clang-format on

inline constexpr std::size_t kIconCount = 43;

struct IconRow {
    Icon icon;
    char32_t codepoint;
};

// The code point of each icon in the Phosphor regular icon font, in Icon
// order. This list is the only one: the font subsetting script reads it
// from this file to cut the icon font down.
// clang-format off
inline constexpr std::array<IconRow, kIconCount> kIcons = {{
    {Icon::Open, 0xE256},
    {Icon::Save, 0xE248},
    {Icon::SaveAs, 0xE232},
    {Icon::Settings, 0xE270},
    {Icon::Info, 0xE2CE},
    {Icon::Shortcuts, 0xE2D8},
    {Icon::RecentFiles, 0xE1A0},
    {Icon::Close, 0xE4F6},
    {Icon::NewTab, 0xE3D4},
    {Icon::Format, 0xE6B6},
    {Icon::Minify, 0xE09E},
    {Icon::Copy, 0xE1CA},
    {Icon::Convert, 0xE094},
    {Icon::Query, 0xE30C},
    {Icon::Previous, 0xE138},
    {Icon::Next, 0xE13A},
    {Icon::ExpandAll, 0xE136},
    {Icon::CollapseAll, 0xE13C},
    {Icon::ThemeLight, 0xE472},
    {Icon::ThemeDark, 0xE330},
    {Icon::ThemeSystem, 0xE560},
    {Icon::Language, 0xE288},
    {Icon::Run, 0xE3D0},
    {Icon::Delete, 0xE4A6},
    {Icon::Restore, 0xE038},
    {Icon::ClearAll, 0xEC54},
    {Icon::Encode, 0xE06C},
    {Icon::Decode, 0xE058},
    {Icon::CurrentTime, 0xE19A},
    {Icon::Generate, 0xE2A2},
    {Icon::Home, 0xE2C2},
    {Icon::ParseTool, 0xE860},
    {Icon::EditorTool, 0xE1BC},
    {Icon::Json5Tool, 0xE914},
    {Icon::ConvertTool, 0xE0A0},
    {Icon::DiffTool, 0xE27C},
    {Icon::HistoryTool, 0xE1A0},
    {Icon::UtilitiesTool, 0xE5D4},
    {Icon::TextView, 0xE484},
    {Icon::TreeView, 0xE67C},
    {Icon::TableView, 0xE476},
    {Icon::Success, 0xE184},
    {Icon::Error, 0xE4E2},
}};
// clang-format on

// The code point of each icon, by index.
inline constexpr std::array<char32_t, kIconCount> kIconCodepoints = [] {
    std::array<char32_t, kIconCount> codepoints{};
    for (std::size_t i = 0; i < kIconCount; ++i) codepoints[i] = kIcons[i].codepoint;
    return codepoints;
}();

char32_t icon_codepoint(Icon icon);
// The icon's character alone (three bytes of UTF-8).
std::string icon_text(Icon icon);
// The icon's character, one blank, then the label.
std::string icon_label_text(Icon icon, std::string_view label);

Icon theme_icon(ThemeChoice theme_choice);
Icon result_view_icon(ResultView view);

}  // namespace tl::app::theme
