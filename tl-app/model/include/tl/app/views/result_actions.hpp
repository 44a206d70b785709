// The logic of the result panel beside the editor: its size summary and the
// tree view's path copy.
#pragma once

#include <cstddef>
#include <string>

namespace tl::app {

class AppState;
struct ByteStats;
struct Tab;

// A change in percent with exactly one decimal: 12.345 gives "12.3",
// -35.24 gives "-35.2".
std::string change_rate_text(double percent);
// "status.bytesSummary" with the source and result sizes and the rate.
std::string byte_summary_text(const AppState& app, const ByteStats& stats);

// Puts the whole path of tree row `row` on the clipboard: a success toast
// naming it, or an error toast when the clipboard refuses. Nothing for a row
// out of range.
void copy_tree_row_path(AppState& app, const Tab& tab, std::size_t row);

}  // namespace tl::app
