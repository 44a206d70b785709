// The tools a tab can hold, their keys, catalogue keys and groups.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace tl::app {

enum class ToolKind : std::uint8_t {
    Home = 0,
    Parse = 1,
    Minify = 2,
    Editor = 3,
    Json5 = 4,
    Convert = 5,
    Diff = 6,
    JsonPath = 7,
    History = 8,
    Utilities = 9,
};
inline constexpr std::size_t kToolKindCount = 10;

enum class ToolGroup : std::uint8_t { Core, Enhance, Convert, Utility };

// Groups in display order.
inline constexpr std::array<ToolGroup, 4> kToolGroups = {ToolGroup::Core, ToolGroup::Enhance,
                                                         ToolGroup::Convert, ToolGroup::Utility};
// Tools 1 to 9 in value order (what the side bar walks).
inline constexpr std::array<ToolKind, kToolKindCount - 1> kTools = {
    ToolKind::Parse,   ToolKind::Minify, ToolKind::Editor,  ToolKind::Json5,    ToolKind::Convert,
    ToolKind::Diff,    ToolKind::JsonPath, ToolKind::History, ToolKind::Utilities};

// "parse", "minify", ...; empty for Home.
std::string_view tool_key(ToolKind tool);
// "titles.parse", ...; "app.title" for Home.
std::string_view tool_title_key(ToolKind tool);
// "tools.parse.description", ...; empty for Home.
std::string_view tool_description_key(ToolKind tool);
// The tool's group; Home has none (returns nothing useful: check `has_group`).
bool has_group(ToolKind tool);
ToolGroup tool_group(ToolKind tool);
// "groups.core", "groups.enhance", "groups.convert", "groups.utility".
std::string_view group_key(ToolGroup group);

// Exact, case-sensitive; anything unknown (also "" and "parse") gives Parse.
ToolKind tool_kind_from_key(std::string_view key);

enum class TextSizeMode : std::uint8_t { Normal = 0, Large = 1, Oversized = 2 };
enum class ResultView : std::uint8_t { Text = 0, Tree = 1, Table = 2 };

// Size classes of a tab's text.
inline constexpr std::uint64_t kLargeTextBytes = 2'097'152;     // above: Large
inline constexpr std::uint64_t kMaxStoredTextBytes = 67'108'864;  // above: Oversized

}  // namespace tl::app
