// The CSV pieces behind both directions of the "csv" converter.
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tl/base/result.hpp"
#include "tl/convert/error.hpp"
#include "tl/core/value.hpp"

namespace tl::convert::csv {

// The fields of one record; valid only during the call that hands them out.
using CsvRecordSink = std::function<void(std::span<const std::string_view> fields)>;

// Reads CSV with `delimiter` (one character as UTF-8) and hands each record
// it keeps to `on_record` as soon as the record ends, so that no more than
// one record is held. Blank records are dropped. Gives the number of records
// kept, or CsvSyntax with the number of records kept so far + 1.
Result<std::size_t, ConvertError> read_csv(std::string_view input, std::string_view delimiter,
                                           const CsvRecordSink& on_record);

// The delimiter found on the first line: the most frequent of , TAB | ;
// (ties to the earlier), "," when none occurs.
std::string_view detect_delimiter(std::string_view input);

// A list of texts held in one buffer: a header of a million cells costs a
// few bytes a name rather than a string each.
class TextList {
public:
    std::size_t size() const { return ends_.size(); }
    std::string_view operator[](std::size_t i) const {
        const std::size_t start = i == 0 ? 0 : ends_[i - 1];
        return std::string_view(text_.data() + start, ends_[i] - start);
    }
    void add(std::string_view text) {
        text_ += text;
        ends_.push_back(text_.size());
    }
    void reserve(std::size_t count, std::size_t bytes) {
        ends_.reserve(count);
        text_.reserve(bytes);
    }

private:
    template <class T>
    using Large = core::detail::StackAllocator<T>;
    std::basic_string<char, std::char_traits<char>, Large<char>> text_;
    std::vector<std::size_t, Large<std::size_t>> ends_;
};

// Column names from header cells: trimmed, "column{n}" when empty, and made
// unique with "_2", "_3", ...
TextList make_column_names(std::span<const std::string_view> cells);

// Appends `cell` as written into a CSV line: quoted, with quotes doubled,
// when it holds the delimiter, a quote, LF or CR.
void quote_csv_field(std::string_view cell, std::string_view delimiter, std::string& out);

}  // namespace tl::convert::csv
