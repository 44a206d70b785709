// JavaScript property order: array-index keys first, ascending, then the
// other keys in source order.
#include <algorithm>
#include <vector>

#include "parse/parse_internal.hpp"
#include "tl/core/parse.hpp"
#include "tree/for_each_object.hpp"

namespace tl::core {

namespace {

using detail::index_value;

}  // namespace

bool is_array_index_key(std::string_view key) {
    if (key.empty() || key.size() > 10) return false;
    if (key[0] == '0') return key.size() == 1;
    for (char c : key)
        if (c < '0' || c > '9') return false;
    return index_value(key) <= 4294967294ULL;
}

bool is_js_key_order_less(std::string_view a, std::string_view b) {
    bool ai = is_array_index_key(a);
    bool bi = is_array_index_key(b);
    if (ai && !bi) return true;
    if (ai && bi) return index_value(a) < index_value(b);
    return false;
}

namespace {

// True when no index key follows a non-index key and index keys rise strictly.
bool in_js_order(std::span<const JsonMember> members) {
    bool seen_other = false;
    bool have_index = false;
    std::uint64_t last = 0;
    for (const JsonMember& m : members) {
        std::string_view k = m.key;
        // Most keys start with a letter: no index key, nothing to compare.
        if (k.empty() || k[0] < '0' || k[0] > '9' || !is_array_index_key(k)) {
            seen_other = true;
            continue;
        }
        if (seen_other) return false;
        std::uint64_t v = index_value(k);
        if (have_index && v <= last) return false;
        have_index = true;
        last = v;
    }
    return true;
}

// The stable sort by is_js_key_order_less, with each index key read once:
// index keys ascending (keys are unique, and so are their values), then the others
// in their order.
void reorder(std::span<JsonMember> members, std::vector<std::pair<std::uint64_t, JsonMember>>& index_keys,
             std::vector<JsonMember>& other_keys) {
    index_keys.clear();
    other_keys.clear();
    for (const JsonMember& m : members) {
        if (is_array_index_key(m.key)) index_keys.emplace_back(index_value(m.key), m);
        else other_keys.push_back(m);
    }
    std::sort(index_keys.begin(), index_keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::size_t out = 0;
    for (const auto& entry : index_keys) members[out++] = entry.second;
    for (const JsonMember& m : other_keys) members[out++] = m;
}

}  // namespace

void normalize_key_order(JsonValue& value) {
    if (!value.is_container()) return;
    std::vector<std::pair<std::uint64_t, JsonMember>> index_keys;
    std::vector<JsonMember> other_keys;
    tree::for_each_object(value, [&](std::span<JsonMember> members) {
        if (!in_js_order(members)) reorder(members, index_keys, other_keys);
    });
}

}  // namespace tl::core
