// The compact and pretty JSON writers. Both walk the value with an explicit
// stack and append to one buffer; the size functions walk the same way so
// that callers can reserve the whole output at once.
#include "tl/core/writer.hpp"

#include <algorithm>
#include <cstring>
#include <vector>

#include "text/bounded_text.hpp"
#include "text/scan.hpp"
#include "tl/base/ascii.hpp"
#include "tl/base/memory.hpp"

namespace tl::core {

namespace {

// The escape of a byte that find_escape_needed stopped at; returns its length.
inline std::size_t escape_of(unsigned char c, char (&buf)[6]) {
    buf[0] = '\\';
    switch (c) {
        case '"': buf[1] = '"'; return 2;
        case '\\': buf[1] = '\\'; return 2;
        case '\b': buf[1] = 'b'; return 2;
        case '\t': buf[1] = 't'; return 2;
        case '\n': buf[1] = 'n'; return 2;
        case '\f': buf[1] = 'f'; return 2;
        case '\r': buf[1] = 'r'; return 2;
        default:
            buf[1] = 'u';
            buf[2] = '0';
            buf[3] = '0';
            buf[4] = ascii::hex_digit_lower(c >> 4);
            buf[5] = ascii::hex_digit_lower(c);
            return 6;
    }
}

// Containers fall to the default case and write nothing, because write() and its stack handle
// them. Numbers are appended as their stored text, so the input spelling is kept.
inline void append_scalar(std::string& out, const JsonValue& v) {
    switch (v.type()) {
        case JsonType::Null: out.append("null", 4); break;
        case JsonType::Boolean:
            if (v.as_bool()) out.append("true", 4);
            else out.append("false", 5);
            break;
        case JsonType::Number: out.append(v.number_text()); break;
        case JsonType::String: append_json_string(out, v.as_string()); break;
        default: break;
    }
}

// This must match append_scalar byte for byte, because measure() sums these sizes to reserve the
// buffer and to check the output limit.
std::size_t scalar_size(const JsonValue& v) {
    switch (v.type()) {
        case JsonType::Null: return 4;
        case JsonType::Boolean: return v.as_bool() ? 4 : 5;
        case JsonType::Number: return v.number_text().size();
        case JsonType::String: return json_string_size(v.as_string());
        default: return 0;
    }
}

// A line break followed by the indent for any depth, grown on demand.
class Breaks {
public:
    // The buffer starts as a single newline and only grows. at(depth) returns a prefix of 1 + unit
    // × depth bytes: with a unit of two spaces, depth 3 gives a newline and six spaces. A returned
    // view becomes invalid when the buffer grows, so each one is appended before the next call.
    explicit Breaks(std::string_view unit) : unit_(unit) { text_.push_back('\n'); }
    std::string_view at(std::size_t depth) {
        std::size_t need = 1 + unit_.size() * depth;
        while (text_.size() < need) text_.append(unit_);
        return {text_.data(), need};
    }

private:
    std::string_view unit_;
    std::string text_;
};

// One open container on the explicit stack and the index of its next child to write.
struct Frame {
    const JsonValue* value;
    std::size_t next;
};

void write(std::string& out, const JsonValue& root, bool pretty, std::string_view unit) {
    if (!root.is_container()) {
        append_scalar(out, root);
        return;
    }
    Breaks breaks(unit);
    std::vector<Frame> stack;
    auto open = [&](const JsonValue& v) {
        // An empty container is written as [] or {} with no line break inside, so the pretty
        // layout never puts a blank indented line between its brackets.
        if (v.size() == 0) {
            out.append(v.is_array() ? "[]" : "{}", 2);
            return;
        }
        out.push_back(v.is_array() ? '[' : '{');
        stack.push_back({&v, 0});
    };
    open(root);
    while (!stack.empty()) {
        Frame& top = stack.back();
        const JsonValue& v = *top.value;
        std::size_t index = top.next;
        // The frame is popped before the line break, so the closing bracket gets the parent's
        // indent: the members of a root object sit at depth 1, and its brace sits at depth 0.
        if (index == v.size()) {
            bool array = v.is_array();
            stack.pop_back();
            if (pretty) out.append(breaks.at(stack.size()));
            out.push_back(array ? ']' : '}');
            continue;
        }
        top.next = index + 1;
        if (index > 0) out.push_back(',');
        if (pretty) out.append(breaks.at(stack.size()));
        const JsonValue* child;
        if (v.is_array()) {
            child = &v.items()[index];
        } else {
            const JsonMember& m = v.members()[index];
            append_json_string(out, m.key);
            if (pretty) out.append(": ", 2);
            else out.push_back(':');
            child = &m.value;
        }
        // open() may push onto the stack and move its elements, so `top` is not used after this
        // point.
        if (child->is_container()) open(*child);
        else append_scalar(out, *child);
    }
}

// The walk order differs from write(), but each container adds the same parts: two brackets and n
// − 1 commas, plus in the pretty layout n breaks at depth + 1 and one closing break at its own
// depth. For {"a":1} with a two-space unit this gives 2 + 0 + 3 + 1 = 6 for the container, 3 + 2
// for the key, and 1 for the value: 12 bytes in total.
std::size_t measure(const JsonValue& root, bool pretty, std::size_t unit) {
    struct Item {
        const JsonValue* value;
        std::size_t depth;
    };
    std::size_t size = 0;
    std::vector<Item> stack{{&root, 0}};
    while (!stack.empty()) {
        Item item = stack.back();
        stack.pop_back();
        const JsonValue& v = *item.value;
        if (!v.is_container()) {
            size += scalar_size(v);
            continue;
        }
        std::size_t n = v.size();
        size += 2;
        if (n == 0) continue;
        size += n - 1;  // commas
        if (pretty) size += n * (1 + unit * (item.depth + 1)) + 1 + unit * item.depth;
        if (v.is_array()) {
            for (const JsonValue& child : v.items()) {
                if (child.is_container()) stack.push_back({&child, item.depth + 1});
                else size += scalar_size(child);
            }
        } else {
            for (const JsonMember& m : v.members()) {
                size += json_string_size(m.key) + (pretty ? 2 : 1);
                if (m.value.is_container()) stack.push_back({&m.value, item.depth + 1});
                else size += scalar_size(m.value);
            }
        }
    }
    return size;
}

// A JSON string literal into a bounded text: only the part of `text` that
// can still be shown is escaped.
void append_json_string_bounded(text::BoundedText& out, std::string_view text) {
    out.append('"');
    // The input is cut to the bytes the bounded text still wants before it is scanned, so escaping
    // never walks past what can be shown.
    text = text.substr(0, std::min(text.size(), out.bytes_wanted()));
    const char* p = text.data();
    const char* end = p + text.size();
    char buf[6];
    while (!out.full()) {
        // Each round copies the run of bytes up to the next byte that needs an escape, then writes
        // that escape. The loop stops at the end of the input or once `out` is full.
        const char* hit = text::find_escape_needed(p, end);
        out.append(std::string_view(p, static_cast<std::size_t>(hit - p)));
        if (hit == end) break;
        out.append(std::string_view(buf, escape_of(static_cast<unsigned char>(*hit), buf)));
        p = hit + 1;
    }
    out.append('"');
}

void append_scalar_bounded(text::BoundedText& out, const JsonValue& v) {
    switch (v.type()) {
        case JsonType::Null: out.append("null"); break;
        case JsonType::Boolean: out.append(v.as_bool() ? "true" : "false"); break;
        case JsonType::Number: out.append(v.number_text()); break;
        case JsonType::String: append_json_string_bounded(out, v.as_string()); break;
        default: break;
    }
}

}  // namespace

// The walk is the compact writer's walk with the bounded appends, and it ends as soon as `out` is
// full, so a large value is visited only as far as the prefix reaches.
TextPrefix write_compact_prefix(const JsonValue& value, std::size_t max_chars) {
    text::BoundedText out(max_chars);
    std::vector<Frame> stack;
    auto put = [&](const JsonValue& v) {
        if (!v.is_container()) {
            append_scalar_bounded(out, v);
        } else if (v.size() == 0) {
            out.append(v.is_array() ? "[]" : "{}");
        } else {
            out.append(v.is_array() ? '[' : '{');
            stack.push_back({&v, 0});
        }
    };
    put(value);
    while (!stack.empty() && !out.full()) {
        Frame& top = stack.back();
        const JsonValue& v = *top.value;
        const std::size_t index = top.next;
        if (index == v.size()) {
            out.append(v.is_array() ? ']' : '}');
            stack.pop_back();
            continue;
        }
        top.next = index + 1;
        if (index > 0) out.append(',');
        if (v.is_array()) {
            put(v.items()[index]);  // may grow the stack: `top` is not used after
        } else {
            const JsonMember& m = v.members()[index];
            append_json_string_bounded(out, m.key);
            out.append(':');
            put(m.value);
        }
    }
    return std::move(out).finish();
}

std::size_t json_string_size(std::string_view text) {
    // The count starts at the length plus two quotes, and each escaped byte adds its escape length
    // minus the one byte already counted: a\nb is 3 bytes and needs 5 + 1 = 6.
    std::size_t size = text.size() + 2;
    const char* p = text.data();
    const char* end = p + text.size();
    char buf[6];
    for (;;) {
        p = text::find_escape_needed(p, end);
        if (p == end) return size;
        size += escape_of(static_cast<unsigned char>(*p), buf) - 1;
        ++p;
    }
}

void append_json_string(std::string& out, std::string_view text) {
    out.push_back('"');
    const char* p = text.data();
    const char* end = p + text.size();
    char buf[6];
    for (;;) {
        const char* hit = text::find_escape_needed(p, end);
        // Runs between escapes are copied in one append each, not byte by byte.
        out.append(p, static_cast<std::size_t>(hit - p));
        if (hit == end) break;
        out.append(buf, escape_of(static_cast<unsigned char>(*hit), buf));
        p = hit + 1;
    }
    out.push_back('"');
}

void append_compact_json(std::string& out, const JsonValue& value) { write(out, value, false, {}); }

void append_pretty_json(std::string& out, const JsonValue& value, std::string_view indent_unit) {
    write(out, value, true, indent_unit);
}

std::string to_compact_json(const JsonValue& value) {
    std::string out;
    std::size_t size = compact_json_size(value);
    out.reserve(size);
    // The measured size is reserved up front, so append_compact_json fills the buffer without
    // growing it.
    memory::prepare_for_writing(out.data(), size);
    append_compact_json(out, value);
    return out;
}

// The compact layout has no indent, so a unit size of 0 leaves the pretty-only terms out of the
// count.
std::size_t compact_json_size(const JsonValue& value) { return measure(value, false, 0); }

std::size_t pretty_json_size(const JsonValue& value, std::string_view indent_unit) {
    return measure(value, true, indent_unit.size());
}

}  // namespace tl::core
