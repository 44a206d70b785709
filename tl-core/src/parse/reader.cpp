// read_json: the strict reader loop building a document.
#include <string>

#include <fmt/format.h>

#include "parse/strict_reader_impl.hpp"
#include "text/memory.hpp"
#include "tl/core/reader.hpp"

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
    void string(std::string_view text, bool raw) {
        if (raw) builder_.string(text);
        else builder_.string(doc_.copy_string(text));
    }
    bool key(std::string_view text, bool raw) {
        if (raw) builder_.key(text);
        else builder_.key(doc_.copy_string(text));
        return true;
    }
    void begin_array() { builder_.begin_array(); }
    void begin_object() { builder_.begin_object(); }
    void end_array() { builder_.end_array(); }
    void end_object() { builder_.end_object(); }
    std::size_t depth() const { return builder_.depth(); }

    JsonBuilder& builder() { return builder_; }

private:
    JsonDocument& doc_;
    JsonBuilder builder_;
};

}  // namespace

bool read_strict(std::string_view text, std::uint32_t max_depth, JsonDocument& doc, bool& saw_duplicate_key,
                 ReaderError& error) {
    DocumentSink sink(doc);
    StrictReader<DocumentSink> reader(text, max_depth, sink, error);
    bool ok = reader.run();
    saw_duplicate_key = sink.builder().saw_duplicate_key();
    if (ok) doc.set_root(sink.builder().finish());
    return ok;
}

}  // namespace detail
Result<ReadOutcome, ReaderError> read_json(std::string text, const ReaderOptions& options) {
    ReadOutcome outcome;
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
    return read_json(std::string(text ? text : ""), options);
}

}  // namespace tl::core
