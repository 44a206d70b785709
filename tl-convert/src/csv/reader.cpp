// The CSV reader: a state machine over the characters, one field at a time.
// UTF-8 continuation bytes never equal an ASCII byte, so matching the
// delimiter's bytes at each position is the same as matching its character.
#include <cstring>
#include <utility>

#include "../name_index.hpp"
#include "../text.hpp"
#include "csv.hpp"

namespace tl::convert::csv {

namespace {

class Reader {
public:
    Reader(std::string_view input, std::string_view delimiter, const CsvRecordSink& sink)
        : in_(input), delim_(delimiter), sink_(sink) {}

    Result<std::size_t, ConvertError> run() {
        const std::size_t n = in_.size();
        std::size_t i = 0;
        // Each turn reads one field from its first character.
        while (true) {
            if (i == n) {
                // After a delimiter the record still has its last, empty field.
                if (!fields_.empty()) {
                    fields_.emplace_back();
                    end_record();
                }
                break;
            }
            // A quote opens a quoted field only as its first character.
            if (in_[i] == '"') {
                auto end = read_quoted(i + 1);
                if (!end) return fail(std::move(end).error());
                i = *end;
                if (i == n) {
                    end_record();
                    break;
                }
                if (!is_delimiter(i) && in_[i] != '\n' && in_[i] != '\r')
                    return fail(error("Trailing quote on quoted field is malformed"));
            } else {
                // A quote inside a field that has begun is an ordinary
                // character.
                const std::size_t start = i;
                while (i < n && !is_delimiter(i) && in_[i] != '\n' && in_[i] != '\r') ++i;
                fields_.push_back(in_.substr(start, i - start));
                if (i == n) {
                    end_record();
                    break;
                }
            }
            if (is_delimiter(i)) {
                i += delim_.size();
            } else {
                // CR LF counts as one line break.
                i += in_[i] == '\r' && i + 1 < n && in_[i + 1] == '\n' ? 2 : 1;
                end_record();
            }
        }
        return kept_;
    }

private:
    ConvertError error(const char* message) const { return ConvertError::csv_syntax(kept_ + 1, message); }

    bool is_delimiter(std::size_t i) const { return in_[i] == delim_[0] && in_.compare(i, delim_.size(), delim_) == 0; }

    // Reads a quoted field from just after its opening quote; gives the
    // position after the closing quote. Two quotes in a row stand for one,
    // and only such a field is copied.
    Result<std::size_t, ConvertError> read_quoted(std::size_t i) {
        const std::size_t n = in_.size();
        std::size_t run = i;
        bool copied = false;
        const std::size_t pool_start = pool_.size();
        while (true) {
            const void* q = std::memchr(in_.data() + i, '"', n - i);
            if (!q) return fail(error("Quoted field unterminated"));
            const std::size_t quote = static_cast<std::size_t>(static_cast<const char*>(q) - in_.data());
            if (quote + 1 < n && in_[quote + 1] == '"') {
                pool_.append(in_.data() + run, quote + 1 - run);
                copied = true;
                i = run = quote + 2;
                continue;
            }
            if (copied) {
                pool_.append(in_.data() + run, quote - run);
                pooled_.push_back({fields_.size(), pool_start, pool_.size() - pool_start});
                fields_.emplace_back();
            } else {
                fields_.push_back(in_.substr(run, quote - run));
            }
            return quote + 1;
        }
    }

    // Hands the record on unless all its fields together are blank (each
    // field is whole characters, so that is each field being blank).
    void end_record() {
        for (const Pooled& p : pooled_) fields_[p.field] = std::string_view(pool_).substr(p.start, p.size);
        bool blank = true;
        for (std::string_view f : fields_) {
            if (!is_blank(f)) {
                blank = false;
                break;
            }
        }
        if (!blank) {
            ++kept_;
            sink_(fields_);
        }
        fields_.clear();
        pooled_.clear();
        pool_.clear();
    }

    // A field whose text was copied into pool_ (its view is set once the
    // record ends, as the pool may move while it grows).
    struct Pooled {
        std::size_t field;
        std::size_t start;
        std::size_t size;
    };

    std::string_view in_;
    std::string_view delim_;
    const CsvRecordSink& sink_;
    // A record of a million fields takes huge pages.
    std::vector<std::string_view, core::detail::StackAllocator<std::string_view>> fields_;
    std::vector<Pooled> pooled_;
    std::string pool_;
    std::size_t kept_ = 0;
};

}  // namespace

Result<std::size_t, ConvertError> read_csv(std::string_view input, std::string_view delimiter,
                                           const CsvRecordSink& on_record) {
    return Reader(input, delimiter, on_record).run();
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

TextList make_column_names(std::span<const std::string_view> cells) {
    TextList names;
    std::size_t bytes = 0;
    for (std::string_view c : cells) bytes += c.size();
    names.reserve(cells.size(), bytes + cells.size() * 4);
    NameIndex used;
    used.reset(cells.size());
    const auto name_of = [&](std::size_t i) { return names[i]; };
    // The suffixes below the one found last for a base are all taken (names
    // are only ever added), so the search goes on from there: many equal
    // cells stay linear.
    std::vector<std::pair<std::string, std::size_t>> next_suffix;
    NameIndex suffix_index;
    const auto base_of = [&](std::size_t i) -> std::string_view { return next_suffix[i].first; };
    std::string column;
    std::string name;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        std::string_view base = unicode::trim_unicode_space(cells[i]);
        if (base.empty()) {
            column = "column" + std::to_string(i + 1);
            base = column;
        }
        if (used.find(base, name_of) == NameIndex::kNone) {
            used.find_or_add(base, names.size(), name_of);
            names.add(base);
            continue;
        }
        const std::size_t at = suffix_index.find_or_add(base, next_suffix.size(), base_of);
        if (at == next_suffix.size()) next_suffix.emplace_back(base, 2);
        std::size_t& k = next_suffix[at].second;
        do {
            name = base;
            name += '_';
            name += std::to_string(k++);
        } while (used.find(name, name_of) != NameIndex::kNone);
        used.find_or_add(name, names.size(), name_of);
        names.add(name);
    }
    return names;
}

void quote_csv_field(std::string_view cell, std::string_view delimiter, std::string& out) {
    bool quote =
        cell.find(delimiter) != std::string_view::npos || cell.find_first_of("\"\n\r") != std::string_view::npos;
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
