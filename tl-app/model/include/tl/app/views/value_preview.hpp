// Short texts of document values: the previews of the table view and the
// diff page, and the summaries of the tree view.
#pragma once

#include <cstddef>
#include <string>

#include "tl/core/value.hpp"

namespace tl::app {

inline constexpr std::size_t kPreviewChars = 120;  // table cells, diff values
inline constexpr std::size_t kSummaryChars = 80;   // tree rows

// The compact JSON text of a value, its first 120 characters and "…" when
// it has more.
std::string value_preview_text(const core::JsonValue& value);

// The tree's summary: "[n]" for an array of n elements, "{n}" for an object
// of n members, else the compact JSON text cut to 80 characters with "…".
std::string tree_summary(const core::JsonValue& value);

}  // namespace tl::app
