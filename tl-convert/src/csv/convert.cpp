// CSV to JSON and JSON to CSV, each writing its output in one pass.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <unordered_map>
#include <vector>

#include "../converters.hpp"
#include "../option_specs.hpp"
#include "../output.hpp"
#include "../text.hpp"
#include "csv.hpp"
#include "tl/base/text_hash.hpp"
#include "tl/convert/json_input.hpp"

namespace tl::convert {

namespace {

// The JSON number grammar, in full.
bool is_json_number(std::string_view s) {
    std::size_t i = 0;
    if (i < s.size() && s[i] == '-') ++i;
    if (i >= s.size()) return false;
    if (s[i] == '0') {
        ++i;
    } else if (s[i] >= '1' && s[i] <= '9') {
        while (i < s.size() && ascii::is_digit(s[i])) ++i;
    } else {
        return false;
    }
    if (i < s.size() && s[i] == '.') {
        ++i;
        std::size_t digits = i;
        while (i < s.size() && ascii::is_digit(s[i])) ++i;
        if (i == digits) return false;
    }
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        std::size_t digits = i;
        while (i < s.size() && ascii::is_digit(s[i])) ++i;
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

// `count` delimiters, the cells between them empty.
void append_delimiters(std::size_t count, std::string_view delimiter, std::string& out) {
    if (delimiter.size() == 1) {
        out.append(count, delimiter[0]);
        return;
    }
    for (std::size_t i = 0; i < count; ++i) out += delimiter;
}

// The quote opens and closes quoted fields and CR and LF end records: as
// the delimiter they would take data apart where it should stay together
// (and CSV written with them could not be read back).
std::optional<ConvertError> check_delimiter(char32_t c) {
    if (c != U'"' && c != U'\r' && c != U'\n') return std::nullopt;
    return ConvertError::invalid_option(kCsvDelimiter.key,
                                        "delimiter 不能是双引号、回车或换行，它们在 CSV 中用于引用字段和结束记录");
}

// The line of a byte offset, from 1; LF, CR and CRLF each end a line, as
// they end a record.
std::uint64_t line_of(std::string_view input, std::size_t offset) {
    std::uint64_t line = 1;
    for (std::size_t i = 0; i < offset; ++i) {
        if (input[i] == '\n' || (input[i] == '\r' && (i + 1 >= input.size() || input[i + 1] != '\n'))) ++line;
    }
    return line;
}

}  // namespace

ConvertResult csv_to_json(std::string_view input, const ConvertOptions& options) {
    // The delimiter is the option's first character; it is checked before the
    // input is read.
    std::string option = read_text(options, kCsvDelimiter);
    std::string delimiter;
    if (!option.empty()) {
        std::size_t end = 0;
        const char32_t c = unicode::next_char(option, end);
        if (auto e = check_delimiter(c)) return fail(std::move(*e));
        unicode::append_utf8(delimiter, c);
    }
    // Spreadsheet programs put a byte-order mark in front of the UTF-8 CSV
    // they export: it belongs to no field, and the first column's name must
    // not carry it. One is skipped; a second one is text.
    const std::string_view body = input.starts_with("\xEF\xBB\xBF") ? input.substr(3) : input;
    if (is_blank(body)) return fail(ConvertError::empty_input(SourceFormat::Csv));
    // Fields are copied into the JSON as they are, so the text must be UTF-8;
    // one check here spares the reader its own. Positions count from the
    // start of the text as given.
    if (auto bad = unicode::find_utf8_problem(input))
        return fail(ConvertError::csv_syntax(line_of(input, bad->valid_up_to), bad->message()));
    input = body;
    if (delimiter.empty()) delimiter = csv::detect_delimiter(input);
    bool header = read_bool(options, kCsvHeader);
    bool infer = read_bool(options, kCsvTypeInference);

    // Each record is written as it is read; past the output limit rows are
    // only measured, and the rest of the input is still read for its errors
    // and the full size.
    // The room is address space until written: enough for an output many
    // times the input, up to the limit, so that the text is not moved while
    // it grows (at tens of megabytes a move costs more than writing it).
    std::string out;
    memory::reserve_large(out, std::min<std::uint64_t>(input.size() * 8 + 16, kMaxOutputBytes + 4096));
    OutputBudget budget(out);
    csv::TextList keys;           // the column names as JSON keys
    std::uint64_t empty_row = 0;  // a row with every column empty
    std::size_t rows = 0;
    std::string cell;
    const auto write_row = [&](std::span<const std::string_view> fields) {
        budget.check();
        const std::size_t present = std::min(fields.size(), keys.size());
        if (budget.over()) {
            // Sparse wide rows can multiply the input many times over; past
            // the limit only their size is needed.
            std::uint64_t size = empty_row + (rows > 0 ? 1 : 0);
            for (std::size_t c = 0; c < present; ++c) {
                cell.clear();
                write_cell_value(fields[c], infer, cell);
                size += cell.size() - 2;
            }
            budget.count(size);
            ++rows;
            return;
        }
        out += rows > 0 ? ",\n  {" : "[\n  {";
        for (std::size_t c = 0; c < keys.size(); ++c) {
            if (c > 0) out += ',';
            out += "\n    ";
            out += keys[c];
            out += ": ";
            if (c < present) write_cell_value(fields[c], infer, out);
            else out += "\"\"";
        }
        out += "\n  }";
        ++rows;
    };
    const auto take_columns = [&](std::span<const std::string_view> fields) {
        const csv::TextList columns =
            csv::make_column_names(header ? fields : std::vector<std::string_view>(fields.size()));
        empty_row = 4 + 4;  // "\n  {" and "\n  }"
        std::string k;
        for (std::size_t c = 0; c < columns.size(); ++c) {
            k.clear();
            write_json_string(columns[c], k);
            empty_row += (c > 0 ? 1 : 0) + 5 + k.size() + 2 + 2;
            keys.add(k);
        }
    };
    auto read = csv::read_csv(input, delimiter, [&](std::span<const std::string_view> fields) {
        if (keys.size() == 0) {
            take_columns(fields);
            if (header) return;
        }
        write_row(fields);
    });
    if (!read) return fail(std::move(read).error());
    if (*read == 0) return fail(ConvertError::unsupported("CSV 内容为空，未解析到任何数据行"));
    if (rows == 0) return std::string("[]");
    out += "\n]";
    return budget.finish();
}

ConvertResult json_to_csv(std::string_view input, const ConvertOptions& options) {
    std::string delimiter = read_text(options, kCsvDelimiter);
    std::size_t end = 0;
    const char32_t c = delimiter.empty() ? U'\0' : unicode::next_char(delimiter, end);
    if (delimiter.empty() || end != delimiter.size())
        return fail(ConvertError::invalid_option(kCsvDelimiter.key, "delimiter 必须是单个字符，例如 , 或 ;"));
    if (auto e = check_delimiter(c)) return fail(std::move(*e));
    bool header = read_bool(options, kCsvHeader);

    auto doc = parse_json_input(input);
    if (!doc) return fail(std::move(doc).error());
    const core::JsonValue& root = doc->root();
    std::span<const core::JsonValue> rows = root.is_array() ? root.items() : std::span<const core::JsonValue>(&root, 1);
    if (rows.empty()) return fail(ConvertError::unsupported("JSON 数组为空，无法转换为 CSV"));

    // The columns, and the column of every member in row order, so that the
    // rows need no second look-up.
    std::vector<std::string_view> columns;
    std::vector<std::size_t> member_columns;
    {
        std::size_t members = 0;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            if (!rows[r].is_object())
                return fail(ConvertError::unsupported("第 " + std::to_string(r + 1) +
                                                      " 个数组元素不是对象，无法转换为 CSV 行"));
            members += rows[r].size();
        }
        std::unordered_map<std::string_view, std::size_t, TextHash> column_of;
        column_of.reserve(std::min<std::size_t>(members, 1 << 16));
        member_columns.reserve(members);
        for (const core::JsonValue& row : rows)
            for (const core::JsonMember& m : row.members()) {
                auto [it, fresh] = column_of.try_emplace(m.key, columns.size());
                if (fresh) columns.push_back(m.key);
                member_columns.push_back(it->second);
            }
    }
    if (columns.empty()) return fail(ConvertError::unsupported("所有数组元素都是空对象，无法确定 CSV 列"));

    // Every line has all its delimiters; the cells take about what they took
    // in the input. When the delimiters and line breaks alone pass the output
    // limit, nothing is written at all: the size is only counted.
    const std::uint64_t delimiters = static_cast<std::uint64_t>(columns.size() - 1) * delimiter.size();
    const std::uint64_t lines = rows.size() + (header ? 1 : 0);
    const bool too_large = lines * (delimiters + 1) - 1 > kMaxOutputBytes;
    std::string out;
    if (!too_large) memory::reserve_large(out, static_cast<std::size_t>(lines * (delimiters + 1) + input.size() + 64));
    bool first_line = true;
    if (header) {
        for (std::size_t c = 0; c < columns.size(); ++c) {
            if (c > 0) out += delimiter;
            csv::quote_csv_field(columns[c], delimiter, out);
        }
        first_line = false;
    }
    // A row is written from its own members, sorted by column: the empty
    // cells in between are only delimiters, and past the output limit only
    // counted. Sparse rows (a million objects with a key each) would
    // otherwise cost rows times columns.
    struct Cell {
        std::size_t column;
        const core::JsonValue* value;
    };
    std::vector<Cell> cells;
    std::string cell;
    std::string quoted;
    OutputBudget budget(out);
    if (too_large) budget.count_only();
    const std::size_t* member_column = member_columns.data();
    for (const core::JsonValue& row : rows) {
        budget.check();
        cells.clear();
        for (const core::JsonMember& m : row.members()) {
            const std::size_t column = *member_column++;
            if (!m.value.is_null()) cells.push_back({column, &m.value});
        }
        const auto by_column = [](const Cell& a, const Cell& b) { return a.column < b.column; };
        if (!std::is_sorted(cells.begin(), cells.end(), by_column)) std::sort(cells.begin(), cells.end(), by_column);
        const bool counting = budget.over();
        if (!first_line) {
            if (counting) budget.count(1);
            else out += '\n';
        }
        first_line = false;
        if (counting) budget.count(delimiters);
        std::size_t written = 0;  // delimiters written so far in this row
        for (const Cell& c : cells) {
            cell.clear();
            switch (c.value->type()) {
                case core::JsonType::Boolean: cell = c.value->as_bool() ? "true" : "false"; break;
                case core::JsonType::Number: append_number_text(c.value->number_text(), cell); break;
                case core::JsonType::String: cell = c.value->as_string(); break;
                default: write_json(*c.value, 0, false, 0, cell); break;
            }
            if (counting) {
                quoted.clear();
                csv::quote_csv_field(cell, delimiter, quoted);
                budget.count(quoted.size());
                continue;
            }
            append_delimiters(c.column - written, delimiter, out);
            written = c.column;
            csv::quote_csv_field(cell, delimiter, out);
        }
        if (!counting) append_delimiters(columns.size() - 1 - written, delimiter, out);
    }
    return budget.finish();
}

}  // namespace tl::convert
