// The icon glyphs: characters of the embedded icon font, written into
// ordinary texts (the icon font stands last in both font families, so the
// glyph is found by fallback wherever the text is drawn).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "tl/app/theme_choice.hpp"
#include "tl/app/tool_kind.hpp"

namespace tl::app::theme {

enum class Icon : std::uint8_t {
    Open = 0, Save, SaveAs, Settings, Info, Shortcuts, RecentFiles, Close, NewTab, Format,
    Minify = 10, Copy, Convert, Query, Previous, Next, ExpandAll, CollapseAll, ThemeLight, ThemeDark,
    ThemeSystem = 20, Language, Run, Delete, Restore, ClearAll, Encode, Decode, CurrentTime, Generate,
    Home = 30, ParseTool, EditorTool, Json5Tool, ConvertTool, DiffTool, HistoryTool, UtilitiesTool,
    TextView, TreeView,
    TableView = 40, Success, Error,
};

inline constexpr std::size_t kIconCount = 43;

// The code point of each icon, by index.
extern const std::array<char32_t, kIconCount> kIconCodepoints;

char32_t icon_codepoint(Icon icon);
// The icon's character alone (three bytes of UTF-8).
std::string icon_text(Icon icon);
// The icon's character, one blank, then the label.
std::string icon_label_text(Icon icon, std::string_view label);

Icon tool_icon(ToolKind tool);
Icon theme_icon(ThemeChoice theme_choice);
Icon result_view_icon(ResultView view);

}  // namespace tl::app::theme
