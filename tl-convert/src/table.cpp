// JSON array of objects to a table description: the column names beside the rows.
#include <string>
#include <unordered_set>
#include <vector>

#include "converters.hpp"
#include "tl/convert/json_input.hpp"

namespace tl::convert {

ConvertResult json_to_table(std::string_view input, const ConvertOptions&) {
    auto document = parse_json_input(input);
    if (!document) return fail(std::move(document).error());
    const core::JsonValue& root = document->root();
    if (!root.is_array()) return fail(ConvertError::unsupported("JSON → 表格仅支持数组作为根节点"));

    std::vector<std::string_view> columns;
    std::unordered_set<std::string_view> seen;
    const auto rows = root.items();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!rows[i].is_object())
            return fail(ConvertError::unsupported("第 " + std::to_string(i + 1) + " 个数组元素不是对象，无法转换为表格行"));
        for (const core::JsonMember& m : rows[i].members())
            if (seen.insert(m.key).second) columns.push_back(m.key);
    }

    // The same text write_json gives for {"columns": [...], "rows": [...]},
    // written directly so the rows are not copied into a new document.
    // The pretty rows take roughly twice the input; one reservation saves the
    // copies of a growing buffer (reserved pages cost nothing until written).
    std::string out;
    out.reserve(input.size() * 2 + 64);
    out += "{\n  \"columns\": ";
    if (columns.empty()) {
        out += "[]";
    } else {
        out += '[';
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (i > 0) out += ',';
            out += "\n    ";
            write_json_string(columns[i], out);
        }
        out += "\n  ]";
    }
    out += ",\n  \"rows\": ";
    if (rows.empty()) {
        out += "[]";
    } else {
        out += '[';
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (i > 0) out += ',';
            out += "\n    ";
            write_json(rows[i], 2, true, 2, out);
        }
        out += "\n  ]";
    }
    out += "\n}";
    return out;
}

}  // namespace tl::convert
