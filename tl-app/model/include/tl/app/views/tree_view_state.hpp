// The tree view's rows of one tab's document.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tl/app/views/path_set.hpp"

namespace tl::app {

inline constexpr std::size_t kNoParentRow = static_cast<std::size_t>(-1);

// One visible row: an array element or object member.
struct TreeRow {
    // The member key, or the index between brackets for an array element.
    std::string label;
    // The row's own step of its path (".key", "[\"key\"]" or "[i]"); the
    // full path is the parent row's path followed by it (tree_row_path).
    // Rows keep steps, not full paths: 5,000 rows down one deep chain of
    // long keys would otherwise hold the chain's keys 5,000 times.
    std::string step;
    // "[n]" for an array, "{n}" for an object, else the value's compact
    // JSON cut to 80 characters with "…".
    std::string summary;
    std::size_t parent = kNoParentRow;  // row index of the parent; none at depth 0
    std::size_t depth = 0;              // 0 for the members of the root
    bool expandable = false;            // an array or object, also an empty one
    bool expanded = false;              // expandable and its path is expanded
};

struct TreeViewState {
    // The tab generation the rows were last built for; none before the first
    // build.
    std::optional<std::uint64_t> built_for;
    // At most 5,000 rows, in pre-order: a row, its visible descendants, its
    // next sibling.
    std::vector<TreeRow> rows;
    // Paths of the arrays and objects whose children are shown; "$" is the
    // root. Survives rebuilds, so paths that still exist stay open.
    PathSet expanded;
    // Set by the expand and collapse actions to force a rebuild.
    bool dirty = false;
    // The document the rows were built from (compared, never read).
    const void* built_from = nullptr;
};

}  // namespace tl::app
