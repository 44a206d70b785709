// The product of nested counted repeats, read from the pattern's text with a
// scanner much simpler than the engine's parser: it knows escapes, character
// classes, groups and comments, and takes every brace that reads as a repeat
// for one. Where it errs (a brace inside an extended-mode comment), it errs
// towards a larger product.
#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "tl/base/ascii.hpp"
#include "tl/core/regex.hpp"

namespace tl::core {

namespace {

constexpr std::uint64_t kSaturated = std::uint64_t{1} << 32;

std::uint64_t times(std::uint64_t a, std::uint64_t b) { return std::min(kSaturated, a * std::min(b, kSaturated)); }

// "{n}", "{n,}", "{,m}" or "{n,m}" at `i`: its larger bound (n for "{n,}"),
// and `i` moved past it; nothing when the brace is a plain character.
std::uint64_t read_interval(std::string_view p, std::size_t& i) {
    std::size_t j = i + 1;
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    bool digits = false;
    while (j < p.size() && ascii::is_digit(p[j])) low = std::min(kSaturated, low * 10 + static_cast<unsigned>(p[j++] - '0')), digits = true;
    if (j < p.size() && p[j] == ',') {
        ++j;
        while (j < p.size() && ascii::is_digit(p[j])) high = std::min(kSaturated, high * 10 + static_cast<unsigned>(p[j++] - '0')), digits = true;
    }
    if (!digits || j >= p.size() || p[j] != '}') return 0;
    i = j + 1;
    return std::max<std::uint64_t>({low, high, 1});
}

// Past a character class that opens at `i` (nested classes and POSIX
// brackets such as "[:alpha:]" included).
std::size_t skip_class(std::string_view p, std::size_t i) {
    std::size_t depth = 0;
    bool first = true;
    while (i < p.size()) {
        const char c = p[i];
        if (c == '\\') {
            i += 2;
        } else if (c == '[') {
            if (i + 1 < p.size() && p[i + 1] == ':') {
                const std::size_t close = p.find(":]", i + 2);
                if (close != std::string_view::npos) {
                    i = close + 2;
                    continue;
                }
            }
            ++depth;
            ++i;
            first = true;
            if (i < p.size() && p[i] == '^') ++i;
            continue;
        } else if (c == ']' && !first) {
            ++i;
            if (--depth == 0) return i;
            continue;
        } else {
            ++i;
        }
        first = false;
    }
    return p.size();
}

}  // namespace

std::uint64_t regex_repeat_product(std::string_view p) {
    // The largest product inside each open group; the last atom's product,
    // which a following repeat multiplies.
    std::vector<std::uint64_t> groups{1};
    std::uint64_t last = 1;
    std::size_t i = 0;
    auto atom = [&](std::uint64_t product) {
        last = product;
        groups.back() = std::max(groups.back(), product);
    };
    while (i < p.size()) {
        const char c = p[i];
        if (c == '\\') {
            const char e = i + 1 < p.size() ? p[i + 1] : '\0';
            i += 2;
            if (e == 'Q') {
                // Quoted text up to "\E": characters only.
                const std::size_t close = p.find("\\E", i);
                i = close == std::string_view::npos ? p.size() : close + 2;
            } else if (i < p.size() && p[i] == '{' && std::string_view("xpPkgou").find(e) != std::string_view::npos) {
                const std::size_t close = p.find('}', i);
                i = close == std::string_view::npos ? p.size() : close + 1;
            }
            atom(1);
        } else if (c == '[') {
            i = skip_class(p, i);
            atom(1);
        } else if (c == '(') {
            if (p.substr(i, 3) == "(?#") {
                const std::size_t close = p.find(')', i);
                i = close == std::string_view::npos ? p.size() : close + 1;
                continue;
            }
            groups.push_back(1);
            ++i;
        } else if (c == ')') {
            ++i;
            if (groups.size() > 1) {
                const std::uint64_t inside = groups.back();
                groups.pop_back();
                atom(inside);
            }
        } else if (c == '{') {
            const std::uint64_t count = read_interval(p, i);
            if (count == 0) {
                ++i;
                atom(1);
            } else {
                // Stacked repeats ("a{10}{10}") multiply too.
                atom(times(last, count));
            }
        } else {
            ++i;
            if (c != '*' && c != '+' && c != '?' && c != '|') atom(1);
        }
    }
    std::uint64_t product = 1;
    for (std::uint64_t g : groups) product = std::max(product, g);
    return product;
}

}  // namespace tl::core
