// Building the tree view's rows from a document, and its actions: toggles,
// expand all and collapse all. Nothing here recurses on the document's
// nesting: every walk keeps its own stack.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "tl/app/views/tree_view_state.hpp"
#include "tl/core/value.hpp"

namespace tl::app {

struct Tab;

inline constexpr std::size_t kMaxTreeRows = 5000;

// The path step of an object member: ".key" when the key matches
// [A-Za-z_][A-Za-z0-9_]*, else the key as a JSON string between brackets
// (the empty key too, so every path stays usable).
std::string member_step(std::string_view key);
void append_member_step(std::string& out, std::string_view key);
// The path step of array element `index`: "[index]".
std::string element_step(std::size_t index);
void append_element_step(std::string& out, std::size_t index);
// The path of an object member: the parent path and member_step(key).
std::string child_path(std::string_view parent_path, std::string_view key);

// Appends the rows of the children of `value` at `depth`, and below every
// expanded child its rows, until `rows` holds 5,000. `path` is the value's
// entry in `expanded` (PathSet::kNone when the set knows nothing below it),
// `parent_row` its row (kNoParentRow for the root).
void flatten_tree_rows(std::vector<TreeRow>& rows, const PathSet& expanded, const core::JsonValue& value,
                       PathSet::Node path, std::size_t parent_row, std::size_t depth);
// Appends one row for `value` and, when it is expanded, the rows of its
// children. `path` is the value's own entry in `expanded`.
void push_tree_row(std::vector<TreeRow>& rows, const PathSet& expanded, const core::JsonValue& value,
                   PathSet::Node path, std::string step, std::string label, std::size_t parent_row, std::size_t depth);

// Puts into `expanded` the path of `value` (its entry `path`) and of every
// array and object below it. No limit: every container is named.
void collect_expandable_paths(PathSet& expanded, const core::JsonValue& value, PathSet::Node path);

// The full path of row `index`: "$" and the steps from the top row down.
std::string tree_row_path(const std::vector<TreeRow>& rows, std::size_t index);

// Rebuilds the rows when they are dirty, were never built, were built for
// another generation or from another document. True when it rebuilt.
bool refresh_tree_rows(Tab& tab);
// Expand all (with a document): every container of it is expanded.
void expand_all_tree_rows(Tab& tab);
// Collapse all: the expanded set is emptied, the root included.
void collapse_all_tree_rows(Tab& tab);
// The toggle of row `index`: its path leaves the expanded set when in it,
// else joins it. Ignored for an index out of range or a scalar's row.
void toggle_tree_row(Tab& tab, std::size_t index);

}  // namespace tl::app
