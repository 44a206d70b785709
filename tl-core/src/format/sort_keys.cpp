// The sorted key order: index keys first, ascending, then the other keys by
// their UTF-16 code units.
#include <algorithm>
#include <cstring>

#include "parse/parse_internal.hpp"
#include "tl/base/unicode.hpp"
#include "tl/core/format.hpp"
#include "tree/for_each_object.hpp"

namespace tl::core {

namespace {

using detail::index_value;

// UTF-8 bytes order by code point; UTF-16 units differ from that only where
// a character above U+FFFF (a surrogate, 0xD800-0xDBFF first) meets one from
// U+E000 to U+FFFF. So compare bytes, and decode only at the first difference.
bool utf16_less(std::string_view a, std::string_view b) {
    std::size_t n = std::min(a.size(), b.size());
    std::size_t i = 0;
    while (i < n && a[i] == b[i]) ++i;
    if (i == n) return a.size() < b.size();
    // Back up to the start of the character that differs.
    while (i > 0 && unicode::is_utf8_continuation(a[i])) --i;
    std::size_t la = 0, lb = 0;
    char32_t ca = unicode::utf8_decode(a.data() + i, a.data() + a.size(), la);
    char32_t cb = unicode::utf8_decode(b.data() + i, b.data() + b.size(), lb);
    auto unit = [](char32_t c) -> std::uint32_t { return c > 0xFFFF ? 0xD800 + ((c - 0x10000) >> 10) : c; };
    std::uint32_t ua = unit(ca), ub = unit(cb);
    if (ua != ub) return ua < ub;
    return ca < cb;  // both above U+FFFF with the same high surrogate
}

}  // namespace

bool is_sorted_key_less(std::string_view a, std::string_view b) {
    bool ai = is_array_index_key(a);
    bool bi = is_array_index_key(b);
    if (ai != bi) return ai;
    if (ai) return index_value(a) < index_value(b);
    return utf16_less(a, b);
}

void sort_keys_in_place(JsonValue& value) {
    tree::for_each_object(value, [](std::span<JsonMember> members) {
        auto less = [](const JsonMember& x, const JsonMember& y) { return is_sorted_key_less(x.key, y.key); };
        if (!std::is_sorted(members.begin(), members.end(), less)) std::sort(members.begin(), members.end(), less);
    });
}

JsonDocument sort_keys(const JsonValue& value) {
    JsonDocument doc = copy_value(value);
    sort_keys_in_place(doc.root());
    return doc;
}

}  // namespace tl::core
