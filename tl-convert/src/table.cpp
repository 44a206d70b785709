// JSON array of objects to a table description: the column names beside the rows.
#include <span>
#include <string>
#include <unordered_set>
#include <vector>

#include "converters.hpp"
#include "table_output.hpp"
#include "tl/base/memory.hpp"
#include "tl/base/text_hash.hpp"
#include "tl/convert/json_input.hpp"
#include "tl/convert/registry.hpp"

namespace tl::convert {

namespace {

// Length of the text json_to_table writes (an upper bound unless `exact`).
std::uint64_t table_size(const std::vector<std::string_view>& columns, std::span<const core::JsonValue> rows,
                         bool exact) {
    std::uint64_t size = std::string_view("{\n  \"columns\": ").size() + std::string_view(",\n  \"rows\": ").size() + 2;
    size += columns.empty() ? 2 : 1 + 4;  // "[]", or "[" and "\n  ]"
    for (std::size_t i = 0; i < columns.size(); ++i) size += (i > 0) + 5 + core::json_string_size(columns[i]);
    size += rows.empty() ? 2 : 1 + 4;
    for (std::size_t i = 0; i < rows.size(); ++i) size += (i > 0) + 5 + pretty_json_size(rows[i], 2, 2, exact);
    return size;
}

}  // namespace

ConvertResult json_to_table(std::string_view input, const ConvertOptions&) {
    auto document = parse_json_input(input);
    if (!document) return fail(std::move(document).error());
    const core::JsonValue& root = document->root();
    if (!root.is_array()) return fail(ConvertError::unsupported("JSON → 表格仅支持数组作为根节点"));

    std::vector<std::string_view> columns;
    std::unordered_set<std::string_view, TextHash> seen;
    const auto rows = root.items();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!rows[i].is_object())
            return fail(
                ConvertError::unsupported("第 " + std::to_string(i + 1) + " 个数组元素不是对象，无法转换为表格行"));
        for (const core::JsonMember& m : rows[i].members())
            if (seen.insert(m.key).second) columns.push_back(m.key);
    }

    // Deeply nested rows can print hundreds of times longer than they read;
    // such an output is refused with its exact size before it is built.
    std::uint64_t size = table_size(columns, rows, false);
    if (size > kMaxOutputBytes) {
        size = table_size(columns, rows, true);
        if (size > kMaxOutputBytes) return fail(ConvertError::output_too_large(size, kMaxOutputBytes));
    }

    // The same text write_json gives for {"columns": [...], "rows": [...]},
    // written directly so the rows are not copied into a new document. One
    // reservation saves the copies of a growing buffer (reserved pages cost
    // nothing until written).
    std::string out;
    memory::reserve_large(out, size);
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
