// The package's own JSON writer: one pass over the value with an explicit
// stack, appending to the caller's buffer.
#include <vector>

#include "../output.hpp"
#include "tl/convert/json_input.hpp"

namespace tl::convert {

// In compact output this writes nothing. In pretty output it writes a newline and then depth ×
// indent spaces, so depth 2 with indent 2 gives four spaces.
void write_line_break(std::size_t depth, bool pretty, std::size_t indent, std::string& out) {
    if (!pretty) return;
    out += '\n';
    out.append(depth * indent, ' ');
}

namespace {

// Walks the value with an explicit stack, so deep nesting never deepens the call stack. `check`
// runs once for each member or element, before its line break. write_json passes a no-op here and
// write_json_bounded passes the budget's check.
template <class Check>
void write_json_with(const core::JsonValue& value, std::size_t depth, bool pretty, std::size_t indent, std::string& out,
                     Check check) {
    // An open, non-empty container, with the index of the next child to write.
    struct Frame {
        const core::JsonValue* container;
        std::size_t next;
    };
    std::vector<Frame> stack;

    // Writes a scalar or an empty container whole; opens any other container.
    auto begin = [&](const core::JsonValue& v) {
        switch (v.type()) {
            case core::JsonType::Null: out += "null"; break;
            case core::JsonType::Boolean: out += v.as_bool() ? "true" : "false"; break;
            // Number text that cannot be read as a finite double is written as 0.
            case core::JsonType::Number: append_number_text(v.number_text(), out); break;
            case core::JsonType::String: write_json_string(v.as_string(), out); break;
            case core::JsonType::Array:
                if (v.size() == 0) {
                    out += "[]";
                } else {
                    out += '[';
                    stack.push_back({&v, 0});
                }
                break;
            case core::JsonType::Object:
                if (v.size() == 0) {
                    out += "{}";
                } else {
                    out += '{';
                    stack.push_back({&v, 0});
                }
                break;
        }
    };

    begin(value);
    while (!stack.empty()) {
        Frame& frame = stack.back();
        const core::JsonValue& c = *frame.container;
        // Children of the top container sit one level below it. With depth 0 and one open array,
        // its items go at level 1 and its closing bracket at level 0.
        std::size_t level = depth + stack.size();
        // Once every child is written, the closing bracket goes on its own line at the container's
        // level.
        if (frame.next == c.size()) {
            write_line_break(level - 1, pretty, indent, out);
            out += c.is_array() ? ']' : '}';
            stack.pop_back();
            continue;
        }
        if (frame.next > 0) out += ',';
        check();
        write_line_break(level, pretty, indent, out);
        // The index is advanced before begin runs. begin may push a frame and reallocate the
        // stack, which leaves `frame` dangling.
        std::size_t i = frame.next++;
        if (c.is_array()) {
            begin(c.items()[i]);
        } else {
            const core::JsonMember& m = c.members()[i];
            write_json_string(m.key, out);
            out += pretty ? ": " : ":";
            begin(m.value);
        }
    }
}

}  // namespace

void write_json(const core::JsonValue& value, std::size_t depth, bool pretty, std::size_t indent, std::string& out) {
    write_json_with(value, depth, pretty, indent, out, [] {});
}

// Same output as write_json, but the budget is checked between children.
void write_json_bounded(const core::JsonValue& value, std::size_t depth, bool pretty, std::size_t indent,
                        std::string& out, OutputBudget& budget) {
    write_json_with(value, depth, pretty, indent, out, [&] { budget.check(); });
}

}  // namespace tl::convert
