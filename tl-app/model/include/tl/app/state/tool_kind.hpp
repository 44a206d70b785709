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
inline constexpr std::array<ToolGroup, 4> kToolGroups = {ToolGroup::Core, ToolGroup::Enhance, ToolGroup::Convert,
                                                         ToolGroup::Utility};
// One tool: its key, catalogue keys and group. (The window's side of a
// tool, its icon and page, is the pages' row of the tool.)
struct ToolRow {
    ToolKind tool;
    std::string_view key;
    std::string_view title_key;
    std::string_view description_key;
    ToolGroup group;
};

// In ToolKind order.
// clang-format off
inline constexpr std::array<ToolRow, kToolKindCount> kToolRows = {{
    {.tool = ToolKind::Home, .key = "", .title_key = "app.title", .description_key = "", .group = ToolGroup::Core},
    {.tool = ToolKind::Parse, .key = "parse", .title_key = "titles.parse",
     .description_key = "tools.parse.description", .group = ToolGroup::Core},
    {.tool = ToolKind::Minify, .key = "minify", .title_key = "titles.minify",
     .description_key = "tools.minify.description", .group = ToolGroup::Core},
    {.tool = ToolKind::Editor, .key = "editor", .title_key = "titles.editor",
     .description_key = "tools.editor.description", .group = ToolGroup::Core},
    {.tool = ToolKind::Json5, .key = "json5", .title_key = "titles.json5",
     .description_key = "tools.json5.description", .group = ToolGroup::Enhance},
    {.tool = ToolKind::Convert, .key = "convert", .title_key = "titles.convert",
     .description_key = "tools.convert.description", .group = ToolGroup::Convert},
    {.tool = ToolKind::Diff, .key = "diff", .title_key = "titles.diff",
     .description_key = "tools.diff.description", .group = ToolGroup::Enhance},
    {.tool = ToolKind::JsonPath, .key = "jsonpath", .title_key = "titles.jsonpath",
     .description_key = "tools.jsonpath.description", .group = ToolGroup::Enhance},
    {.tool = ToolKind::History, .key = "history", .title_key = "titles.history",
     .description_key = "tools.history.description", .group = ToolGroup::Utility},
    {.tool = ToolKind::Utilities, .key = "utilities", .title_key = "titles.utilities",
     .description_key = "tools.utilities.description", .group = ToolGroup::Utility},
}};
// clang-format on

// Every tool but Home, in row order (what the side bar walks).
inline constexpr std::array<ToolKind, kToolKindCount - 1> kTools = [] {
    std::array<ToolKind, kToolKindCount - 1> tools{};
    std::size_t n = 0;
    for (const ToolRow& row : kToolRows) {
        if (row.tool != ToolKind::Home) tools[n++] = row.tool;
    }
    return tools;
}();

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
inline constexpr std::uint64_t kLargeTextBytes = 2'097'152;       // above: Large
inline constexpr std::uint64_t kMaxStoredTextBytes = 67'108'864;  // above: Oversized

}  // namespace tl::app
