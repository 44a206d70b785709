/*
 * Builds the table view's rows for a document root: an array or object gives one row per element,
 * up to kMaxTableRows, and a scalar gives a single row keyed "$".
 */
#include "tl/app/views/table_rows.hpp"

#include <algorithm>

#include "tl/app/lib/text_cut.hpp"
#include "tl/app/views/value_preview.hpp"

namespace tl::app {

using core::JsonValue;

std::size_t table_row_count(const JsonValue& root) {
    if (!root.is_container()) return 1;
    // An object of 10 members gives 10 rows; the count never goes past kMaxTableRows.
    return std::min(root.size(), kMaxTableRows);
}

std::string table_row_key(const JsonValue& root, std::size_t index) {
    // For a container, index must be below table_row_count(root).
    if (root.is_array()) return "[" + std::to_string(index) + "]";
    // Long keys are cut to kMaxLabelChars.
    if (root.is_object()) return cut_chars_text(root.members()[index].key, kMaxLabelChars);
    return "$";
}

TableRow table_row(const JsonValue& root, std::size_t index) {
    TableRow row;
    // A scalar root previews itself.
    const JsonValue* value = &root;
    row.key = table_row_key(root, index);
    if (root.is_array()) {
        value = &root.items()[index];
    } else if (root.is_object()) {
        value = &root.members()[index].value;
    }
    row.preview = value_preview_text(*value);
    row.type_name = core::json_type_name(value->type());
    return row;
}

}  // namespace tl::app
