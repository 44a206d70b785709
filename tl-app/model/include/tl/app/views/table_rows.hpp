// The rows of the table view: the top level of a document as key, value
// preview and JSON type.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "tl/core/value.hpp"

namespace tl::app {

inline constexpr std::size_t kMaxTableRows = 2000;

struct TableRow {
    // "[i]" for array element i, the member key for an object member, "$"
    // for a scalar document; a key of more than 2,000 characters is cut
    // with "…" (the table only shows it).
    std::string key;
    std::string preview;         // value_preview_text of the entry's value
    std::string_view type_name;  // "null", "boolean", "number", "string", "array", "object"
};

// Rows of a document: one per element or member up to 2,000, one for a
// scalar document, none for an empty array or object.
std::size_t table_row_count(const core::JsonValue& root);
// Row `index` (below table_row_count). Rows are made on demand, so a frame
// makes only the rows it shows.
TableRow table_row(const core::JsonValue& root, std::size_t index);
// The key of row `index` alone, as the row shows it (cheap: no preview).
std::string table_row_key(const core::JsonValue& root, std::size_t index);

}  // namespace tl::app
