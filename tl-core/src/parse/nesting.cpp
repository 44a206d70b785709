// The bracket pre-scan shared by the strict parse and the converters' JSON
// input: it protects readers whose own depth limit is off, so it must not
// depend on the text being valid JSON.
#include "text/scan.hpp"
#include "tl/core/parse.hpp"

namespace tl::core {

namespace {

// Walks the brackets outside strings; `opened(depth, offset)` is called for
// every opening bracket with the depth it brings, and ends the walk by
// returning false.
template <class Opened>
void walk_brackets(std::string_view text, Opened opened) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    const char* p = begin;
    std::size_t depth = 0;
    while (p < end) {
        p = text::find_bracket_or_quote(p, end);
        if (p == end) return;
        const char c = *p++;
        if (c == '"') {
            for (;;) {
                p = text::find_quote_or_backslash(p, end);
                if (p == end) return;
                if (*p == '"') {
                    ++p;
                    break;
                }
                if (end - p < 2) return;
                p += 2;  // the escaped character counts for nothing
            }
        } else if (c == '[' || c == '{') {
            if (!opened(++depth, static_cast<std::size_t>(p - 1 - begin))) return;
        } else if (depth > 0) {
            --depth;
        }
    }
}

}  // namespace

std::size_t scan_nesting_depth(std::string_view text) {
    std::size_t deepest = 0;
    walk_brackets(text, [&](std::size_t depth, std::size_t) {
        if (depth > deepest) deepest = depth;
        return true;
    });
    return deepest;
}

std::size_t find_nesting_past(std::string_view text, std::size_t limit) {
    std::size_t found = std::string_view::npos;
    walk_brackets(text, [&](std::size_t depth, std::size_t offset) {
        if (depth <= limit) return true;
        found = offset;
        return false;
    });
    return found;
}

}  // namespace tl::core
