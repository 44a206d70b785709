// Sizes of JSON text, computed the way write_json lays it out.
#include "table_output.hpp"

#include <vector>

#include "tl/convert/json_input.hpp"
#include "tl/core/writer.hpp"

namespace tl::convert {

namespace {

// "-0.0000012345678901234567" and "-1.2345678901234567e-308" are the longest.
constexpr std::uint64_t kLongestNumberText = 25;

// The length of write_json(value, depth, pretty, indent), or its bound.
std::uint64_t json_text_size(const core::JsonValue& value, std::size_t depth, bool pretty, std::size_t indent,
                             bool exact) {
    struct Item {
        core::JsonValue value;
        std::uint64_t depth;
    };
    std::uint64_t size = 0;
    std::string scratch;
    // Scalars and empty containers are counted where they are met; only
    // containers with children go on the stack (most values are scalars).
    auto leaf_size = [&](const core::JsonValue& v) -> std::uint64_t {
        switch (v.type()) {
            case core::JsonType::Null: return 4;
            case core::JsonType::Boolean: return v.as_bool() ? 4 : 5;
            case core::JsonType::Number:
                if (!exact) return kLongestNumberText;
                scratch.clear();
                append_number_text(v.number_text(), scratch);
                return scratch.size();
            case core::JsonType::String:
                // A byte takes at most six characters ("\u001f"); the bound
                // skips the scan of every string.
                return exact ? core::json_string_size(v.as_string()) : 2 + 6 * v.as_string().size();
            case core::JsonType::Array:
            case core::JsonType::Object: return 2;  // empty: the brackets alone
        }
        return 0;
    };
    std::vector<Item> stack;
    auto visit = [&](const core::JsonValue& v, std::uint64_t at) {
        if ((v.is_array() || v.is_object()) && v.size() > 0) stack.push_back({v, at});
        else size += leaf_size(v);
    };
    visit(value, depth);
    while (!stack.empty()) {
        const Item item = stack.back();
        stack.pop_back();
        const core::JsonValue& v = item.value;
        const std::uint64_t n = v.size();
        // The brackets and commas; pretty, a line break with indentation
        // before every child and one before the closing bracket.
        size += 2 + (n - 1);
        if (pretty) size += n * (1 + (item.depth + 1) * indent) + 1 + item.depth * indent;
        if (v.is_array()) {
            for (const core::JsonValue& child : v.items()) visit(child, item.depth + 1);
        } else {
            for (const core::JsonMember& m : v.members()) {
                // The key and ": " (pretty) or ":".
                size += (exact ? core::json_string_size(m.key) : 2 + 6 * m.key.size()) + (pretty ? 2 : 1);
                visit(m.value, item.depth + 1);
            }
        }
    }
    return size;
}

}  // namespace

std::uint64_t pretty_json_size(const core::JsonValue& value, std::size_t depth, std::size_t indent, bool exact) {
    return json_text_size(value, depth, true, indent, exact);
}

std::uint64_t write_json_compact_size(const core::JsonValue& value) { return json_text_size(value, 0, false, 0, true); }

}  // namespace tl::convert
