// The CSV reader: a character-level state machine. UTF-8 continuation bytes
// never equal an ASCII byte, so matching the delimiter's bytes at each
// position is the same as matching its character.
#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "../text.hpp"
#include "csv.hpp"
#include "tl/base/text_hash.hpp"

namespace tl::convert::csv {

namespace {

class Reader {
public:
    Reader(std::string_view input, std::string_view delimiter) : in_(input), delim_(delimiter) {
        records_.pool.reserve(input.size());
        records_.field_start.push_back(0);
        records_.first.push_back(0);
    }

    Result<CsvRecords, ConvertError> run() {
        std::size_t i = 0;
        const std::size_t n = in_.size();
        const char d0 = delim_[0];
        while (i < n) {
            char c = in_[i];
            if (in_quotes_) {
                // Copy the run up to the next quote at once.
                const void* q = std::memchr(in_.data() + i, '"', n - i);
                std::size_t end = q ? static_cast<std::size_t>(static_cast<const char*>(q) - in_.data()) : n;
                records_.pool.append(in_.data() + i, end - i);
                i = end;
                if (i == n) break;
                if (i + 1 < n && in_[i + 1] == '"') {
                    records_.pool += '"';
                    i += 2;
                } else {
                    in_quotes_ = false;
                    after_quote_ = true;
                    ++i;
                }
                continue;
            }
            bool is_delim = c == d0 && in_.compare(i, delim_.size(), delim_) == 0;
            if (after_quote_) {
                if (is_delim) {
                    end_field();
                    i += delim_.size();
                } else if (c == '\n' || c == '\r') {
                    i = end_line(i);
                } else {
                    return fail(error("Trailing quote on quoted field is malformed"));
                }
                continue;
            }
            // An opening quote is tested first, so that a quote chosen as the
            // delimiter still opens a quoted field at the start of one.
            if (c == '"' && !started_) {
                in_quotes_ = true;
                started_ = true;
                ++i;
            } else if (is_delim) {
                end_field();
                i += delim_.size();
            } else if (c == '\n' || c == '\r') {
                i = end_line(i);
            } else {
                records_.pool += c;
                started_ = true;
                ++i;
            }
        }
        if (in_quotes_) return fail(error("Quoted field unterminated"));
        if (started_ || records_.pool.size() > records_.field_start.back() ||
            records_.field_start.size() - 1 > records_.first.back()) {
            end_field();
            end_record();
        }
        return std::move(records_);
    }

private:
    ConvertError error(const char* message) const {
        return ConvertError::csv_syntax(records_.record_count() + 1, message);
    }

    void end_field() {
        records_.field_start.push_back(records_.pool.size());
        started_ = false;
        after_quote_ = false;
    }

    // Ends the field and the record at a line break; CR LF counts as one.
    std::size_t end_line(std::size_t i) {
        end_field();
        end_record();
        if (in_[i] == '\r' && i + 1 < in_.size() && in_[i + 1] == '\n') return i + 2;
        return i + 1;
    }

    // Keeps the record unless all its fields together are blank.
    void end_record() {
        std::size_t record_start = records_.first.back();
        std::size_t fields_end = records_.field_start.size() - 1;
        std::size_t text_start = records_.field_start[record_start];
        std::string_view joined = std::string_view(records_.pool).substr(text_start);
        if (is_blank(joined)) {
            records_.pool.resize(text_start);
            records_.field_start.resize(record_start + 1);
            return;
        }
        records_.first.push_back(fields_end);
    }

    std::string_view in_;
    std::string_view delim_;
    CsvRecords records_;
    bool in_quotes_ = false;
    bool after_quote_ = false;
    bool started_ = false;
};

}  // namespace

Result<CsvRecords, ConvertError> read_csv_records(std::string_view input, std::string_view delimiter) {
    return Reader(input, delimiter).run();
}

std::string_view detect_delimiter(std::string_view input) {
    std::string_view line = input.substr(0, input.find('\n'));
    if (line.size() < input.size() && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    static constexpr std::string_view kCandidates[] = {",", "\t", "|", ";"};
    std::size_t counts[4] = {};
    for (char c : line)
        for (std::size_t k = 0; k < 4; ++k)
            if (c == kCandidates[k][0]) ++counts[k];
    std::size_t best = 0;
    for (std::size_t k = 1; k < 4; ++k)
        if (counts[k] > counts[best]) best = k;
    return kCandidates[best];
}

std::vector<std::string> make_column_names(const std::vector<std::string_view>& cells) {
    std::vector<std::string> names;
    std::unordered_set<std::string, TextHash> used;
    // The suffixes below the one found last for a base are all taken (names
    // are only ever added), so the search goes on from there: many equal
    // cells stay linear.
    std::unordered_map<std::string, std::size_t, TextHash> next_suffix;
    names.reserve(cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
        std::string base(trim_unicode_space(cells[i]));
        if (base.empty()) base = "column" + std::to_string(i + 1);
        std::string name = base;
        if (used.contains(name)) {
            std::size_t& k = next_suffix.try_emplace(base, 2).first->second;
            do {
                name = base + "_" + std::to_string(k++);
            } while (used.contains(name));
        }
        used.insert(name);
        names.push_back(std::move(name));
    }
    return names;
}

void quote_csv_field(std::string_view cell, std::string_view delimiter, std::string& out) {
    bool quote = cell.find(delimiter) != std::string_view::npos || cell.find_first_of("\"\n\r") != std::string_view::npos;
    if (!quote) {
        out += cell;
        return;
    }
    out += '"';
    for (char c : cell) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

}  // namespace tl::convert::csv
