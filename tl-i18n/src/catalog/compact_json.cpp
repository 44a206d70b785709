/*
 * Appends the compact JSON text of a value to the caller's string, without clearing the string
 * first. Scalars go straight to append_scalar. Containers are walked with a vector of Frame
 * records instead of recursion. Each frame holds a container and the index of its next child. The
 * opening bracket is written when a frame is pushed and the closing bracket when `next` reaches
 * the container's size, so stack depth is limited only by memory.
 */
#include "compact_json.hpp"

#include <cstdint>
#include <vector>

namespace tl::i18n::detail {
namespace {

void append_string(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out.push_back('"');
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (byte < 0x20) {
                    out += "\\u00";
                    out.push_back(kHex[byte >> 4]);
                    out.push_back(kHex[byte & 0xF]);
                } else {
                    out.push_back(c);
                }
        }
    }
    out.push_back('"');
}

void append_scalar(std::string& out, const core::JsonValue& value) {
    switch (value.type()) {
        case core::JsonType::Null: out += "null"; break;
        case core::JsonType::Boolean: out += value.as_bool() ? "true" : "false"; break;
        case core::JsonType::Number: out += value.number_text(); break;
        case core::JsonType::String: append_string(out, value.as_string()); break;
        // Only scalars are passed in by the walker, so containers reach this branch only if called
        // directly, and then they write nothing.
        default: break;
    }
}

// One open container: its value and the index of the next child to write.
struct Frame {
    const core::JsonValue* value;
    std::size_t next;
};

}  // namespace

void append_compact_json(std::string& out, const core::JsonValue& root) {
    if (!root.is_container()) {
        append_scalar(out, root);
        return;
    }
    std::vector<Frame> stack;
    out.push_back(root.is_array() ? '[' : '{');
    stack.push_back({&root, 0});
    while (!stack.empty()) {
        Frame& frame = stack.back();
        const core::JsonValue& container = *frame.value;
        // An empty container hits this test on its first visit, so "[" is followed directly by
        // "]".
        if (frame.next == container.size()) {
            out.push_back(container.is_array() ? ']' : '}');
            stack.pop_back();
            continue;
        }
        // Every child but the first is preceded by a comma. For [1,[2]] the frames produce "[",
        // "1", ",", "[", "2", "]", "]".
        if (frame.next > 0) out.push_back(',');
        const core::JsonValue* child;
        if (container.is_array()) {
            child = &container.items()[frame.next];
        } else {
            const core::JsonMember& member = container.members()[frame.next];
            append_string(out, member.key);
            out.push_back(':');
            child = &member.value;
        }
        // The increment must come before push_back. The push may reallocate `stack` and leave
        // `frame` dangling.
        ++frame.next;
        if (child->is_container()) {
            out.push_back(child->is_array() ? '[' : '{');
            stack.push_back({child, 0});  // `frame` is not used after this
        } else {
            append_scalar(out, *child);
        }
    }
}

}  // namespace tl::i18n::detail
