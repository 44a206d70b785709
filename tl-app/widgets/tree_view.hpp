// The tree view: a toolbar with expand all and collapse all, then the rows
// of a document as an indented list, only the visible ones laid out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "tl/app/views/tree_view_state.hpp"

namespace tl::app::widgets {

// The caller's ready-made button texts.
struct TreeViewLabels {
    std::string_view expand_all;
    std::string_view collapse_all;
    std::string_view copy_path;
};

// What the user did in this frame.
struct TreeViewAction {
    bool expand_all = false;
    bool collapse_all = false;
    std::optional<std::size_t> toggle;  // row whose arrow was clicked
    std::optional<std::size_t> copy;    // row whose copy button was clicked
};

// Indentation per level and the room of the arrow.
inline constexpr float kTreeIndent = 14.0f;
inline constexpr float kTreeArrowRoom = 12.0f;

// Draws the toolbar and the rows filling the available space ("—" when
// there are none). `id` and `id_number` name the scroll position.
TreeViewAction tree_view(std::string_view id, std::uint64_t id_number, std::span<const TreeRow> rows,
                         const TreeViewLabels& labels);

}  // namespace tl::app::widgets
