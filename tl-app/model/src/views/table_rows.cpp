#include "tl/app/table_rows.hpp"

#include <algorithm>

#include "tl/app/text_cut.hpp"
#include "tl/app/value_preview.hpp"

namespace tl::app {

std::size_t table_row_count(const JsonValue& root) {
    if (!root.is_container()) return 1;
    return std::min(root.size(), kMaxTableRows);
}

TableRow table_row(const JsonValue& root, std::size_t index) {
    TableRow row;
    const JsonValue* value = &root;
    if (root.is_array()) {
        row.key = "[" + std::to_string(index) + "]";
        value = &root.items()[index];
    } else if (root.is_object()) {
        const core::JsonMember& member = root.members()[index];
        row.key = cut_chars_text(member.key, kMaxLabelChars);
        value = &member.value;
    } else {
        row.key = "$";
    }
    row.preview = value_preview_text(*value);
    row.type_name = core::json_type_name(value->type());
    return row;
}

}  // namespace tl::app
