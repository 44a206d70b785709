// A compact JSON writer that stops after a number of characters. It walks the
// value with an explicit stack like the core's writer, and escapes strings a
// slice at a time, so neither a deep nor a huge value is written whole.
#include "tl/app/value_preview.hpp"

#include <string_view>
#include <vector>

#include "tl/app/text_cut.hpp"
#include "tl/core/writer.hpp"

namespace tl::app {

namespace {

// Appends until one character more than wanted has arrived (so the caller
// knows whether the text went on), then refuses everything.
class BoundedText {
public:
    explicit BoundedText(std::size_t max_chars) : room_(max_chars + 1) {}

    bool full() const { return room_ == 0; }

    void append(std::string_view piece) {
        if (full()) return;
        const std::size_t bytes = char_prefix_bytes(piece, room_);
        const std::size_t chars = count_chars(piece, bytes);
        text_.append(piece.substr(0, bytes));
        // Continuation bytes that open a piece finish the previous
        // character and cost no room.
        room_ = bytes < piece.size() ? 0 : room_ - chars;
    }

    // A string's JSON literal, escaped one slice at a time.
    void append_string(std::string_view text) {
        append("\"");
        constexpr std::size_t kSlice = 256;
        std::string escaped;
        for (std::size_t at = 0; at < text.size() && !full(); at += kSlice) {
            escaped.clear();
            core::append_json_string(escaped, text.substr(at, kSlice));
            append(std::string_view(escaped).substr(1, escaped.size() - 2));
        }
        append("\"");
    }

    void append_scalar(const JsonValue& value) {
        switch (value.type()) {
            case core::JsonType::Null: append("null"); break;
            case core::JsonType::Boolean: append(value.as_bool() ? "true" : "false"); break;
            case core::JsonType::Number: append(value.number_text()); break;
            case core::JsonType::String: append_string(value.as_string()); break;
            default: break;
        }
    }

    JsonPrefix finish(std::size_t max_chars) {
        JsonPrefix out;
        if (full()) {
            text_.resize(char_prefix_bytes(text_, max_chars));
            out.cut = true;
        }
        out.text = std::move(text_);
        return out;
    }

private:
    std::string text_;
    std::size_t room_;
};

}  // namespace

JsonPrefix compact_json_prefix(const JsonValue& value, std::size_t max_chars) {
    BoundedText out(max_chars);
    struct Frame {
        const JsonValue* value;
        std::size_t next;
    };
    std::vector<Frame> stack;
    auto open = [&](const JsonValue& v) {
        if (!v.is_container()) {
            out.append_scalar(v);
        } else if (v.size() == 0) {
            out.append(v.is_array() ? "[]" : "{}");
        } else {
            out.append(v.is_array() ? "[" : "{");
            stack.push_back({&v, 0});
        }
    };
    open(value);
    while (!stack.empty() && !out.full()) {
        Frame& top = stack.back();
        const JsonValue& v = *top.value;
        const std::size_t index = top.next++;
        if (index == v.size()) {
            out.append(v.is_array() ? "]" : "}");
            stack.pop_back();
            continue;
        }
        if (index > 0) out.append(",");
        if (v.is_array()) {
            open(v.items()[index]);  // may grow the stack: `top` is not used after this
        } else {
            const core::JsonMember& member = v.members()[index];
            out.append_string(member.key);
            out.append(":");
            open(member.value);
        }
    }
    return out.finish(max_chars);
}

namespace {

std::string cut_preview(const JsonValue& value, std::size_t max_chars) {
    JsonPrefix prefix = compact_json_prefix(value, max_chars);
    if (prefix.cut) prefix.text.append(kEllipsis);
    return std::move(prefix.text);
}

}  // namespace

std::string value_preview_text(const JsonValue& value) { return cut_preview(value, kPreviewChars); }

std::string tree_summary(const JsonValue& value) {
    if (value.is_array()) return "[" + std::to_string(value.size()) + "]";
    if (value.is_object()) return "{" + std::to_string(value.size()) + "}";
    return cut_preview(value, kSummaryChars);
}

}  // namespace tl::app
