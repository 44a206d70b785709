/*
 * Compiles a match() or search() pattern by translating the I-Regexp into Ruby syntax; every
 * failure yields null.
 */
#include "jsonpath/regex.hpp"

#include <string>

#include "jsonpath/iregexp.hpp"

namespace tl::core::jsonpath {

std::unique_ptr<Regex> compile_iregexp(std::string_view pattern, bool whole) {
    if (pattern.size() > kMaxPatternBytes) return nullptr;
    auto translated = iregexp_to_oniguruma(pattern);
    if (!translated) return nullptr;
    // The group keeps an alternation like a|b inside both anchors.
    auto compiled = Regex::compile(whole ? "\\A(?:" + *translated + ")\\z" : *translated, {RegexSyntax::Ruby});
    if (!compiled) return nullptr;
    return std::make_unique<Regex>(std::move(*compiled));
}

}  // namespace tl::core::jsonpath
