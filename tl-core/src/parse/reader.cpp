// read_json: the strict reader loop building a document.
#include "tl/core/reader.hpp"

#include <fmt/format.h>

#include <string>

#include "parse/strict_reader_impl.hpp"
#include "tl/base/memory.hpp"
#include "tl/core/parse.hpp"

namespace tl::core {

std::string ReaderError::display_text() const {
    if (line == 0) return message;
    return fmt::format("{} at line {} column {}", message, line, column);
}

namespace detail {

namespace {

// Feeds the reader's events to a JsonBuilder; texts that are not views of
// the input are copied into the document.
class DocumentSink {
public:
    explicit DocumentSink(JsonDocument& doc) : doc_(doc), builder_(doc) {}

    void null() { builder_.null(); }
    void boolean(bool value) { builder_.boolean(value); }
    void number(std::string_view text) { builder_.number(text); }
    // Escaped texts live in the reader's scratch buffer only until the next call, so they are
    // copied into the document. Raw texts are views of the input and are passed through.
    void string(std::string_view text, bool raw) {
        if (raw) builder_.string(text);
        else builder_.string(doc_.copy_string(text));
    }
    bool key(std::string_view text, bool raw) {
        if (raw) builder_.key(text);
        else builder_.key(doc_.copy_string(text));
        // Only keys starting with a digit can be index keys, and they are checked while tracking
        // is on. Any other key marks the innermost object as having seen a non-index key. Once
        // tracking stops, orders_ is empty and nothing is marked.
        if (in_order_ && !text.empty() && text[0] >= '0' && text[0] <= '9') check_index_key(text);
        else if (!orders_.empty()) orders_.back().seen_other = true;
        return true;
    }
    void begin_array() { builder_.begin_array(); }
    void begin_object() {
        builder_.begin_object();
        // One KeyOrder for each open object while tracking is on. end_object pops it, and there is
        // nothing to pop once tracking has stopped.
        if (in_order_) orders_.push_back({});
    }
    void end_array() { builder_.end_array(); }
    bool end_object() {
        builder_.end_object();
        if (!orders_.empty()) orders_.pop_back();
        return true;
    }
    std::size_t depth() const { return builder_.depth(); }

    JsonBuilder& builder() { return builder_; }
    bool in_js_order() const { return in_order_; }

private:
    // Index keys must come first and rise; once any object breaks that, the
    // tracking stops and the whole document is reordered afterwards.
    void check_index_key(std::string_view key) {
        KeyOrder& order = orders_.back();
        if (!is_array_index_key(key)) {
            order.seen_other = true;
            return;
        }
        // is_array_index_key above limits the key to ten digits and at most 4294967294, so this
        // cannot overflow.
        std::uint64_t value = 0;
        for (char c : key) value = value * 10 + static_cast<std::uint64_t>(c - '0');
        // Example: keys "2" then "1" (1 <= 2), or "a" then "0" (seen_other set); either ends the
        // tracking for the whole document.
        if (order.seen_other || (order.have_index && value <= order.last)) {
            in_order_ = false;
            orders_.clear();
            return;
        }
        order.have_index = true;
        order.last = value;
    }

    struct KeyOrder {
        bool seen_other = false;
        bool have_index = false;
        std::uint64_t last = 0;
    };

    JsonDocument& doc_;
    JsonBuilder builder_;
    std::vector<KeyOrder> orders_;
    bool in_order_ = true;
};

}  // namespace

// The duplicate and order flags are reported even when reading fails. The root is set only when
// the whole text reads as one value.
bool read_strict(std::string_view text, std::uint32_t max_depth, JsonDocument& doc, bool& saw_duplicate_key,
                 ReaderError& error, bool* in_js_order) {
    DocumentSink sink(doc);
    StrictReader<DocumentSink> reader(text, max_depth, sink, error);
    bool ok = reader.run();
    saw_duplicate_key = sink.builder().saw_duplicate_key();
    if (in_js_order) *in_js_order = sink.in_js_order();
    if (ok) doc.set_root(sink.builder().finish());
    return ok;
}

}  // namespace detail
Result<ReadOutcome, ReaderError> read_json(std::string text, const ReaderOptions& options) {
    ReadOutcome outcome;
    // The text is moved into the document before reading, so the views the reader hands out stay
    // valid for the document's lifetime.
    std::string_view view = outcome.document.adopt_text(std::move(text));
    ReaderError error;
    if (!detail::read_strict(view, options.max_depth, outcome.document, outcome.saw_duplicate_key, error))
        return fail(std::move(error));
    return outcome;
}

Result<ReadOutcome, ReaderError> read_json(std::string_view text, const ReaderOptions& options) {
    return read_json(std::string(text), options);
}

Result<ReadOutcome, ReaderError> read_json(const char* text, const ReaderOptions& options) {
    // A null pointer is read as empty text.
    return read_json(std::string(text ? text : ""), options);
}

}  // namespace tl::core
