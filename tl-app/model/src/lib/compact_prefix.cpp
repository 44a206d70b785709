#include "tl/app/compact_prefix.hpp"

#include <vector>

#include "tl/core/writer.hpp"

namespace tl::app {

namespace {

// A text that takes characters up to a bound and remembers whether anything
// was refused.
class BoundedText {
public:
    explicit BoundedText(std::size_t max_chars) : max_(max_chars) {}

    bool full() const { return cut_; }

    void append(std::string_view piece) {
        if (cut_ || piece.empty()) return;
        const CharSpan span = leading_chars(piece, max_ - chars_);
        text_.append(piece.substr(0, span.bytes));
        chars_ += span.chars;
        if (span.bytes < piece.size()) cut_ = true;
    }

    // A string literal. Escaping never turns a character into fewer, so the
    // raw characters that fit give at least as much escaped text as fits:
    // only that part of a long string is escaped.
    void append_string(std::string_view raw) {
        if (cut_) return;
        const CharSpan span = leading_chars(raw, max_ - chars_);
        scratch_.clear();
        core::append_json_string(scratch_, raw.substr(0, span.bytes));
        const bool partial = span.bytes < raw.size();
        if (partial) scratch_.pop_back();  // the closing quote comes after the rest
        append(scratch_);
        if (partial) cut_ = true;
    }

    TextPrefix finish() { return {std::move(text_), cut_}; }

private:
    std::string text_;
    std::string scratch_;
    std::size_t chars_ = 0;
    std::size_t max_;
    bool cut_ = false;
};

void append_scalar(BoundedText& out, const JsonValue& v) {
    switch (v.type()) {
        case core::JsonType::Null: out.append("null"); break;
        case core::JsonType::Boolean: out.append(v.as_bool() ? "true" : "false"); break;
        case core::JsonType::Number: out.append(v.number_text()); break;
        case core::JsonType::String: out.append_string(v.as_string()); break;
        default: break;
    }
}

}  // namespace

TextPrefix compact_prefix(const JsonValue& value, std::size_t max_chars) {
    BoundedText out(max_chars);
    struct Frame {
        const JsonValue* value;
        std::size_t next;
    };
    std::vector<Frame> stack;
    auto write = [&](const JsonValue& v) {
        if (!v.is_container()) {
            append_scalar(out, v);
        } else if (v.size() == 0) {
            out.append(v.is_array() ? "[]" : "{}");
        } else {
            out.append(v.is_array() ? "[" : "{");
            stack.push_back({&v, 0});
        }
    };
    write(value);
    while (!stack.empty() && !out.full()) {
        Frame& top = stack.back();
        const JsonValue& v = *top.value;
        const std::size_t index = top.next;
        if (index == v.size()) {
            out.append(v.is_array() ? "]" : "}");
            stack.pop_back();
            continue;
        }
        top.next = index + 1;
        if (index > 0) out.append(",");
        if (v.is_array()) {
            write(v.items()[index]);  // may grow the stack: `top` is not used after
        } else {
            const core::JsonMember& m = v.members()[index];
            out.append_string(m.key);
            out.append(":");
            write(m.value);
        }
    }
    return out.finish();
}

}  // namespace tl::app
