#include "format/direct_writer.hpp"

#include <algorithm>
#include <deque>
#include <vector>

#include "parse/parse_internal.hpp"
#include "parse/strict_reader_impl.hpp"
#include "tl/base/memory.hpp"
#include "tl/core/format.hpp"
#include "tl/core/writer.hpp"

namespace tl::core::detail {

namespace {

// Keys of the open objects, to notice a repeated key or index keys out of
// JavaScript order: either means the document must be reordered first.
class KeyCheck {
public:
    void open() { levels_.push_back({keys_.size(), false, false, 0}); }

    // False when the object that closes repeated a key.
    bool close() {
        std::size_t start = levels_.back().start;
        levels_.pop_back();
        auto first = keys_.begin() + static_cast<std::ptrdiff_t>(start);
        std::size_t count = keys_.size() - start;
        bool repeated = false;
        if (count <= 16) {
            for (std::size_t i = start + 1; i < keys_.size() && !repeated; ++i)
                for (std::size_t j = start; j < i; ++j)
                    if (keys_[i] == keys_[j]) {
                        repeated = true;
                        break;
                    }
        } else {
            // This object's keys are the top of the stack: sort them in place.
            std::sort(first, keys_.end());
            repeated = std::adjacent_find(first, keys_.end()) != keys_.end();
        }
        keys_.erase(first, keys_.end());
        return !repeated;
    }

    // False when the key breaks the index-key order of its object.
    bool add(std::string_view key) {
        Level& level = levels_.back();
        if (!key.empty() && key[0] >= '0' && key[0] <= '9' && is_array_index_key(key)) {
            std::uint64_t value = 0;
            for (char c : key) value = value * 10 + static_cast<std::uint64_t>(c - '0');
            if (level.seen_other || (level.have_index && value <= level.last_index)) return false;
            level.have_index = true;
            level.last_index = value;
        } else {
            level.seen_other = true;
        }
        keys_.push_back(key);
        return true;
    }

private:
    struct Level {
        std::size_t start;
        bool seen_other;
        bool have_index;
        std::uint64_t last_index;
    };
    std::vector<Level> levels_;
    std::vector<std::string_view> keys_;
};

// Writes the reader's events as the compact or the pretty layout.
class WriterSink {
public:
    // Past `threshold` bytes the output is only counted (see bound()).
    WriterSink(std::string& out, bool pretty, std::string_view unit, std::size_t threshold)
        : out_(out), pretty_(pretty), unit_(unit), threshold_(threshold) {
        breaks_.push_back('\n');
    }

    // The length of the whole output, also when it was only counted.
    std::uint64_t total() const { return counted_ + out_.size(); }
    bool spilled() const { return spilled_; }

    void null() {
        before_value();
        out_.append("null", 4);
    }
    void boolean(bool value) {
        before_value();
        if (value) out_.append("true", 4);
        else out_.append("false", 5);
    }
    void number(std::string_view text) {
        before_value();
        out_.append(text);
    }
    void string(std::string_view text, bool raw) {
        before_value();
        write_string(text, raw);
    }
    bool key(std::string_view text, bool raw) {
        bound();
        // Keys that are views of the input stay valid for the whole read;
        // unescaped ones are kept in a store of their own for the check.
        std::string_view kept = raw ? text : keep(text);
        if (!keys_.add(kept)) return false;
        Level& level = levels_.back();
        if (level.count++ > 0) out_.push_back(',');
        if (pretty_) line_break(levels_.size());
        write_string(text, raw);
        if (pretty_) out_.append(": ", 2);
        else out_.push_back(':');
        after_key_ = true;
        return true;
    }
    void begin_array() { open('[', false); }
    void begin_object() { open('{', true); }
    void end_array() { close(']'); }
    bool end_object() {
        close('}');
        return keys_.close();
    }
    std::size_t depth() const { return levels_.size(); }

private:
    struct Level {
        std::size_t count = 0;
        bool object = false;
    };

    // Checked before every event, so that the buffer passes its threshold by
    // one event's output at most: the text of one token (never longer than
    // the input) and one line break. Once past it, the buffer is a counting
    // window that is emptied whenever it fills.
    void bound() {
        if (out_.size() <= threshold_) return;
        counted_ += out_.size();
        out_.clear();
        if (!spilled_) {
            spilled_ = true;
            threshold_ = std::min(threshold_, kCountingWindow);
        }
    }

    void before_value() {
        bound();
        if (after_key_) {
            after_key_ = false;
            return;
        }
        if (levels_.empty()) return;
        Level& level = levels_.back();
        if (level.count++ > 0) out_.push_back(',');
        if (pretty_) line_break(levels_.size());
    }
    void open(char bracket, bool object) {
        before_value();
        out_.push_back(bracket);
        levels_.push_back({0, object});
        if (object) keys_.open();
    }
    void close(char bracket) {
        bound();
        Level level = levels_.back();
        levels_.pop_back();
        if (pretty_ && level.count > 0) line_break(levels_.size());
        out_.push_back(bracket);
    }
    void line_break(std::size_t depth) {
        std::size_t need = 1 + unit_.size() * depth;
        while (breaks_.size() < need) breaks_.append(unit_);
        out_.append(breaks_.data(), need);
    }
    void write_string(std::string_view text, bool raw) {
        if (!raw) {
            append_json_string(out_, text);
            return;
        }
        // A view of the input without escapes holds nothing that needs one.
        out_.push_back('"');
        out_.append(text);
        out_.push_back('"');
    }
    std::string_view keep(std::string_view text) {
        kept_.emplace_back(text);
        return kept_.back();
    }

    static constexpr std::size_t kCountingWindow = std::size_t{1} << 20;

    std::string& out_;
    bool pretty_;
    std::string_view unit_;
    std::size_t threshold_;
    std::uint64_t counted_ = 0;
    bool spilled_ = false;
    std::string breaks_;
    std::vector<Level> levels_;
    bool after_key_ = false;
    KeyCheck keys_;
    std::deque<std::string> kept_;  // elements never move
};

}  // namespace

DirectOutcome write_direct(std::string_view text, bool pretty, std::string_view indent_unit, std::string& out,
                           ParseError& error, std::uint64_t& size) {
    if (text.size() > kMaxInputBytes) {
        error = too_large_error(text.size());
        return DirectOutcome::Failed;
    }
    // The compact layout is never longer than the input; the pretty one
    // rarely more than four times. Deep nesting can make it far longer: past
    // that estimate the output is only counted, and when it stays within the
    // limit it is written again into a buffer of its exact length.
    std::size_t threshold = std::min(pretty ? text.size() * 4 + 65536 : text.size() + 16, kMaxOutputBytes);
    for (;;) {
        // Only touched pages count: a generous reservation costs address
        // space, and huge pages keep the faults of filling it few. The
        // margin holds the one event that passes the threshold.
        const std::size_t room = threshold + (pretty ? text.size() + 4096 : 0);
        out.clear();
        out.reserve(room);
        memory::advise_huge_pages(out.data(), room);

        WriterSink sink(out, pretty, indent_unit, threshold);
        ReaderError reader_error;
        StrictReader<WriterSink> reader(text, kMaxNestingDepth, sink, reader_error);
        const bool read = reader.run();
        if (read && !sink.spilled()) return DirectOutcome::Written;
        const std::uint64_t total = sink.total();
        out.clear();
        out.shrink_to_fit();
        if (read) {
            if (total > kMaxOutputBytes) {
                size = total;
                return DirectOutcome::TooLarge;
            }
            threshold = static_cast<std::size_t>(total);
            continue;
        }
        if (reader.stopped()) return DirectOutcome::Reorder;
        error = reading_failure(text, reader_error);
        return DirectOutcome::Failed;
    }
}

}  // namespace tl::core::detail
