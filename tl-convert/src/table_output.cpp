// Sizes of pretty JSON text, computed the way write_json lays it out.
#include "table_output.hpp"

#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "tl/convert/json_input.hpp"

namespace tl::convert {

namespace {

// "-0.0000012345678901234567" and "-1.2345678901234567e-308" are the longest.
constexpr std::uint64_t kLongestNumberText = 25;

}  // namespace

std::uint64_t json_string_size(std::string_view text) {
    std::uint64_t size = 2;
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\' || c == '\b' || c == '\t' || c == '\n' || c == '\f' || c == '\r')
            size += 2;
        else if (c < 0x20)
            size += 6;
        else
            size += 1;
    }
    return size;
}

std::uint64_t pretty_json_size(const core::JsonValue& value, std::size_t depth, std::size_t indent, bool exact) {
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
                return exact ? json_string_size(v.as_string()) : 2 + 6 * v.as_string().size();
            case core::JsonType::Array:
            case core::JsonType::Object: return 2;  // empty: the brackets alone
        }
        return 0;
    };
    std::vector<Item> stack;
    auto visit = [&](const core::JsonValue& v, std::uint64_t at) {
        if ((v.is_array() || v.is_object()) && v.size() > 0)
            stack.push_back({v, at});
        else
            size += leaf_size(v);
    };
    visit(value, depth);
    while (!stack.empty()) {
        const Item item = stack.back();
        stack.pop_back();
        const core::JsonValue& v = item.value;
        const std::uint64_t n = v.size();
        // The brackets, commas, a line break with indentation before every
        // child, and one before the closing bracket.
        size += 2 + (n - 1) + n * (1 + (item.depth + 1) * indent) + 1 + item.depth * indent;
        if (v.is_array()) {
            for (const core::JsonValue& child : v.items()) visit(child, item.depth + 1);
        } else {
            for (const core::JsonMember& m : v.members()) {
                size += (exact ? json_string_size(m.key) : 2 + 6 * m.key.size()) + 2;  // the key and ": "
                visit(m.value, item.depth + 1);
            }
        }
    }
    return size;
}

void reserve_large_output(std::string& out, std::size_t bytes) {
    out.reserve(bytes);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
    if (out.capacity() < 2 * kHugePage) return;
    const auto begin = reinterpret_cast<std::uintptr_t>(out.data());
    const std::uintptr_t first = (begin + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t last = (begin + out.capacity()) & ~(kHugePage - 1);
    if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#endif
}

}  // namespace tl::convert
