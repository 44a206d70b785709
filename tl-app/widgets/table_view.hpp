// The table view: key, value preview and JSON type of a document's top-level
// entries, striped, only the visible rows made and drawn.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "tl/app/views/table_rows.hpp"

namespace tl::app::widgets {

inline constexpr float kTableRowHeight = 22.0f;
inline constexpr float kTableKeyMinWidth = 120.0f;
inline constexpr float kTablePreviewMinWidth = 160.0f;
inline constexpr float kTableTypeMinWidth = 72.0f;

// Draws `row_count` rows filling the available space, asking `row_at` only
// for the rows in view; "—" when there are none. The key column is as wide
// as the widest key (`key_at` gives every key, measured once per
// `content_version`), at least kTableKeyMinWidth; the preview takes the
// rest, and the table scrolls sideways when the keys need it. `id` and
// `id_number` name the scroll position.
void table_view(std::string_view id, std::uint64_t id_number, std::size_t row_count,
                const std::function<TableRow(std::size_t)>& row_at,
                const std::function<std::string(std::size_t)>& key_at, std::uint64_t content_version);

}  // namespace tl::app::widgets
