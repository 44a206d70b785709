// JSON input for the converters: the blank check, the bracket pre-scan that
// protects the reader (its own depth limit is off), and the reader itself.
#include <vector>

#include "../text.hpp"
#include "tl/convert/json_input.hpp"
#include "tl/convert/registry.hpp"
#include "tl/core/reader.hpp"

namespace tl::convert {

std::size_t value_depth(const core::JsonValue& value) {
    struct Item {
        const core::JsonValue* value;
        std::size_t depth;
    };
    std::size_t deepest = 0;
    std::vector<Item> stack{{&value, 0}};
    while (!stack.empty()) {
        Item item = stack.back();
        stack.pop_back();
        if (!item.value->is_container()) continue;
        std::size_t d = item.depth + 1;
        if (d > deepest) deepest = d;
        if (item.value->is_array()) {
            for (const core::JsonValue& v : item.value->items())
                if (v.is_container()) stack.push_back({&v, d});
        } else {
            for (const core::JsonMember& m : item.value->members())
                if (m.value.is_container()) stack.push_back({&m.value, d});
        }
    }
    return deepest;
}

Result<core::JsonDocument, ConvertError> parse_json_input(std::string_view text) {
    if (is_blank(text)) return fail(ConvertError::empty_input(SourceFormat::Json));
    std::size_t depth = core::scan_nesting_depth(text);
    if (depth > kMaxNestingDepth) return fail(ConvertError::nesting_too_deep(depth, kMaxNestingDepth));
    // The document adopts its own copy of the text; a huge-page backed copy
    // keeps the page faults of taking it few.
    std::string copy;
    memory::reserve_large(copy, text.size());
    copy.append(text);
    auto read = core::read_json(std::move(copy), core::ReaderOptions{.max_depth = 0});
    if (!read) {
        const core::ReaderError& e = read.error();
        return fail(ConvertError::json_syntax(e.line, e.column, e.display_text()));
    }
    return std::move(read->document);
}

}  // namespace tl::convert
