// CSV to JSON and JSON to CSV, each writing its output in one pass.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "../converters.hpp"
#include "../output.hpp"
#include "../text.hpp"
#include "csv.hpp"
#include "tl/convert/json_input.hpp"

namespace tl::convert {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The JSON number grammar, in full.
bool is_json_number(std::string_view s) {
    std::size_t i = 0;
    if (i < s.size() && s[i] == '-') ++i;
    if (i >= s.size()) return false;
    if (s[i] == '0') {
        ++i;
    } else if (s[i] >= '1' && s[i] <= '9') {
        while (i < s.size() && is_digit(s[i])) ++i;
    } else {
        return false;
    }
    if (i < s.size() && s[i] == '.') {
        ++i;
        std::size_t digits = i;
        while (i < s.size() && is_digit(s[i])) ++i;
        if (i == digits) return false;
    }
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        std::size_t digits = i;
        while (i < s.size() && is_digit(s[i])) ++i;
        if (i == digits) return false;
    }
    return i == s.size();
}

// A field as a JSON value: with type inference numbers, true, false and null
// are typed; everything else (and every field without it) is a string.
void write_cell_value(std::string_view field, bool infer, std::string& out) {
    if (infer && !field.empty()) {
        if (is_json_number(field)) {
            double value = 0;
            const char* first = field.data() + (field[0] == '-' ? 1 : 0);
            auto [end, ec] = std::from_chars(first, field.data() + field.size(), value);
            if (ec == std::errc() && end == field.data() + field.size() && std::isfinite(value)) {
                append_js_number(field[0] == '-' ? -value : value, out);
                return;
            }
            if (ec == std::errc::result_out_of_range) {
                // Underflow (1e-400) reads as zero; overflow stays a string.
                std::string copy(field);
                double v = std::strtod(copy.c_str(), nullptr);
                if (std::isfinite(v)) {
                    append_js_number(v, out);
                    return;
                }
            }
        }
        if (field == "true" || field == "false" || field == "null") {
            out += field;
            return;
        }
    }
    write_json_string(field, out);
}

}  // namespace

ConvertResult csv_to_json(std::string_view input, const ConvertOptions& options) {
    if (is_blank(input)) return fail(ConvertError::empty_input(SourceFormat::Csv));
    std::string option = get_text_option(options, "delimiter", ",");
    std::string delimiter;
    if (!option.empty()) {
        std::size_t end = 0;
        append_utf8(delimiter, next_char(option, end));
    } else {
        delimiter = csv::detect_delimiter(input);
    }
    bool header = get_bool_option(options, "header", true);
    bool infer = get_bool_option(options, "typeInference", false);

    auto read = csv::read_csv_records(input, delimiter);
    if (!read) return fail(std::move(read).error());
    const csv::CsvRecords& records = *read;
    if (records.record_count() == 0) return fail(ConvertError::unsupported("CSV 内容为空，未解析到任何数据行"));

    std::vector<std::string_view> header_cells(records.field_count(0));
    if (header)
        for (std::size_t i = 0; i < header_cells.size(); ++i) header_cells[i] = records.field(0, i);
    std::vector<std::string> columns = csv::make_column_names(header_cells);
    // The column names as JSON keys, written once.
    std::vector<std::string> keys;
    keys.reserve(columns.size());
    for (const std::string& c : columns) {
        std::string k;
        write_json_string(c, k);
        keys.push_back(std::move(k));
    }

    std::string out;
    memory::reserve_large(out, input.size() * 3 + 16);
    std::size_t first_data = header ? 1 : 0;
    if (first_data == records.record_count()) return std::string("[]");
    // A row with every column empty, as the size of rows past the limit is
    // worked out from it.
    std::uint64_t empty_row = 4 + 4;  // "\n  {" and "\n  }"
    for (std::size_t c = 0; c < keys.size(); ++c) empty_row += (c > 0 ? 1 : 0) + 5 + keys[c].size() + 2 + 2;
    OutputBudget budget(out);
    std::string cell;
    out += '[';
    for (std::size_t r = first_data; r < records.record_count(); ++r) {
        budget.check();
        std::size_t present = std::min(records.field_count(r), columns.size());
        if (budget.over()) {
            // Sparse wide rows can multiply the input many times over; past
            // the limit only their size is needed.
            std::uint64_t size = empty_row + (r > first_data ? 1 : 0);
            for (std::size_t c = 0; c < present; ++c) {
                cell.clear();
                write_cell_value(records.field(r, c), infer, cell);
                size += cell.size() - 2;
            }
            budget.count(size);
            continue;
        }
        if (r > first_data) out += ',';
        out += "\n  {";
        for (std::size_t c = 0; c < columns.size(); ++c) {
            if (c > 0) out += ',';
            out += "\n    ";
            out += keys[c];
            out += ": ";
            if (c < present)
                write_cell_value(records.field(r, c), infer, out);
            else
                out += "\"\"";
        }
        out += "\n  }";
    }
    out += "\n]";
    return budget.finish();
}

ConvertResult json_to_csv(std::string_view input, const ConvertOptions& options) {
    std::string delimiter = get_text_option(options, "delimiter", ",");
    std::size_t end = 0;
    if (delimiter.empty() || (next_char(delimiter, end), end != delimiter.size()))
        return fail(ConvertError::invalid_option("delimiter", "delimiter 必须是单个字符，例如 , 或 ;"));
    bool header = get_bool_option(options, "header", true);

    auto doc = parse_json_input(input);
    if (!doc) return fail(std::move(doc).error());
    const core::JsonValue& root = doc->root();
    std::span<const core::JsonValue> rows = root.is_array() ? root.items() : std::span<const core::JsonValue>(&root, 1);
    if (rows.empty()) return fail(ConvertError::unsupported("JSON 数组为空，无法转换为 CSV"));

    std::vector<std::string_view> columns;
    std::unordered_map<std::string_view, std::size_t> column_of;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (!rows[r].is_object())
            return fail(ConvertError::unsupported("第 " + std::to_string(r + 1) + " 个数组元素不是对象，无法转换为 CSV 行"));
        for (const core::JsonMember& m : rows[r].members())
            if (column_of.try_emplace(m.key, columns.size()).second) columns.push_back(m.key);
    }
    if (columns.empty()) return fail(ConvertError::unsupported("所有数组元素都是空对象，无法确定 CSV 列"));

    std::string out;
    memory::reserve_large(out, input.size() + 64);
    bool first_line = true;
    if (header) {
        for (std::size_t c = 0; c < columns.size(); ++c) {
            if (c > 0) out += delimiter;
            csv::quote_csv_field(columns[c], delimiter, out);
        }
        first_line = false;
    }
    std::vector<const core::JsonValue*> cells(columns.size());
    std::string cell;
    OutputBudget budget(out);
    std::string quoted;
    for (const core::JsonValue& row : rows) {
        budget.check();
        std::fill(cells.begin(), cells.end(), nullptr);
        for (const core::JsonMember& m : row.members()) cells[column_of[m.key]] = &m.value;
        // Rows past the limit are only measured: empty cells of sparse rows
        // could otherwise multiply the input many times over.
        std::string& target = budget.over() ? quoted : out;
        if (budget.over()) quoted.clear();
        if (!first_line) target += '\n';
        first_line = false;
        if (budget.over()) budget.count(static_cast<std::uint64_t>(columns.size() - 1) * delimiter.size());
        for (std::size_t c = 0; c < columns.size(); ++c) {
            if (c > 0 && !budget.over()) target += delimiter;
            const core::JsonValue* v = cells[c];
            if (!v || v->is_null()) continue;
            cell.clear();
            switch (v->type()) {
                case core::JsonType::Boolean: cell = v->as_bool() ? "true" : "false"; break;
                case core::JsonType::Number: append_number_text(v->number_text(), cell); break;
                case core::JsonType::String: cell = v->as_string(); break;
                default: write_json(*v, 0, false, 0, cell); break;
            }
            csv::quote_csv_field(cell, delimiter, target);
        }
        if (budget.over()) budget.count(quoted.size());
    }
    return budget.finish();
}

}  // namespace tl::convert
