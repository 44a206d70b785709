// The table view: key, value preview and JSON type of a document's top-level
// entries, striped, only the visible rows made and drawn.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include "tl/app/table_rows.hpp"

namespace tl::app::widgets {

inline constexpr float kTableRowHeight = 22.0f;
inline constexpr float kTableKeyMinWidth = 120.0f;
inline constexpr float kTablePreviewMinWidth = 160.0f;
inline constexpr float kTableTypeMinWidth = 72.0f;

// Draws `row_count` rows filling the available space, asking `row_at` only
// for the rows in view; "—" when there are none. `id` and `id_number` name
// the scroll position.
void table_view(std::string_view id, std::uint64_t id_number, std::size_t row_count,
                const std::function<TableRow(std::size_t)>& row_at);

}  // namespace tl::app::widgets
