#include "jsonpath/regex.hpp"

#include <oniguruma.h>

#include <new>
#include <string>

#include "jsonpath/iregexp.hpp"

namespace tl::core::jsonpath {

RegexLimits::RegexLimits() : param_(onig_new_match_param()) {
    if (!param_) throw std::bad_alloc();
    onig_initialize_match_param(param_);
    // Oniguruma counts both limits in backtracking steps: one search gets
    // the same budget as one match, whatever the number of start positions.
    onig_set_retry_limit_in_match_of_match_param(param_, kRegexRetryLimit);
    onig_set_retry_limit_in_search_of_match_param(param_, kRegexRetryLimit);
}

RegexLimits::~RegexLimits() { onig_free_match_param(param_); }

std::unique_ptr<Regex> Regex::compile(std::string_view pattern, bool whole) {
    auto translated = iregexp_to_oniguruma(pattern);
    if (!translated) return nullptr;
    std::string source = whole ? "\\A(?:" + *translated + ")\\z" : *translated;
    OnigRegex compiled = nullptr;
    OnigErrorInfo info{};
    const auto* begin = reinterpret_cast<const OnigUChar*>(source.data());
    int status = onig_new(&compiled, begin, begin + source.size(), ONIG_OPTION_NONE, ONIG_ENCODING_UTF8,
                          ONIG_SYNTAX_RUBY, &info);
    if (status != ONIG_NORMAL) {
        if (compiled) onig_free(compiled);
        return nullptr;
    }
    return std::unique_ptr<Regex>(new Regex(compiled));
}

Regex::~Regex() { onig_free(compiled_); }

RegexOutcome Regex::run(std::string_view text, const RegexLimits& limits) const {
    if (text.empty()) text = std::string_view("", 0);  // never a null pointer for the engine
    const auto* begin = reinterpret_cast<const OnigUChar*>(text.data());
    const auto* end = begin + text.size();
    int status = onig_search_with_param(compiled_, begin, end, begin, end, nullptr,
                                        ONIG_OPTION_CHECK_VALIDITY_OF_STRING, limits.param());
    if (status >= 0) return RegexOutcome::Match;
    if (status == ONIGERR_RETRY_LIMIT_IN_MATCH_OVER || status == ONIGERR_RETRY_LIMIT_IN_SEARCH_OVER)
        return RegexOutcome::Aborted;
    return RegexOutcome::NoMatch;  // a mismatch, or a text that is not UTF-8
}

}  // namespace tl::core::jsonpath
