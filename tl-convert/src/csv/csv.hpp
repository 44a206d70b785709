// The CSV pieces behind both directions of the "csv" converter.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "tl/base/result.hpp"
#include "tl/convert/error.hpp"

namespace tl::convert::csv {

// All fields of all retained records, stored flat: record r holds the fields
// first[r] .. first[r + 1] - 1, and field f is text(f).
struct CsvRecords {
    std::string pool;
    std::vector<std::size_t> field_start;  // offset of each field in pool, plus the end
    std::vector<std::size_t> first;        // first field of each record, plus the end

    std::size_t record_count() const { return first.empty() ? 0 : first.size() - 1; }
    std::size_t field_count(std::size_t record) const { return first[record + 1] - first[record]; }
    std::string_view field(std::size_t record, std::size_t index) const {
        std::size_t f = first[record] + index;
        return std::string_view(pool).substr(field_start[f], field_start[f + 1] - field_start[f]);
    }
};

// Reads CSV with `delimiter` (one character as UTF-8). Blank records are
// dropped; errors are CsvSyntax with the number of records kept so far + 1.
Result<CsvRecords, ConvertError> read_csv_records(std::string_view input, std::string_view delimiter);

// The delimiter found on the first line: the most frequent of , TAB | ;
// (ties to the earlier), "," when none occurs.
std::string_view detect_delimiter(std::string_view input);

// Column names from header cells: trimmed, "column{n}" when empty, and made
// unique with "_2", "_3", ...
std::vector<std::string> make_column_names(const std::vector<std::string_view>& cells);

// Appends `cell` as written into a CSV line: quoted, with quotes doubled,
// when it holds the delimiter, a quote, LF or CR.
void quote_csv_field(std::string_view cell, std::string_view delimiter, std::string& out);

}  // namespace tl::convert::csv
