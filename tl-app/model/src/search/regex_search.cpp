/*
 * Turns the search field's text and options into a compiled pattern, or into none when the text is
 * empty, is not valid UTF-8, is too long as a regular expression, or fails to compile. A literal
 * search skips the length check. find_matches compiles the pattern, runs one bounded search over a
 * text and collects the ranges, but keeps none of them when a limit stops the search.
 */
#include "tl/app/search/regex_search.hpp"

#include <chrono>

#include "tl/app/lib/text_cut.hpp"
#include "tl/base/unicode.hpp"

namespace tl::app {

std::optional<core::Regex> compile_search(std::string_view search_text, SearchOptions options) {
    if (search_text.empty()) return std::nullopt;
    // Invalid UTF-8 cannot be a pattern (the field only ever holds valid text).
    if (!unicode::is_valid_utf8(search_text)) return std::nullopt;
    if (!options.regex) return core::Regex::literal(search_text, !options.match_case);
    // Only regular expressions are capped, and the count is in characters over the whole field,
    // not in bytes.
    if (count_chars(search_text, search_text.size()) > kMaxRegexChars) return std::nullopt;
    auto compiled = core::Regex::compile(search_text, {core::RegexSyntax::Perl, !options.match_case});
    if (!compiled) return std::nullopt;
    return std::move(compiled).value();
}

bool search_pattern_compiles(std::string_view search_text, SearchOptions options) {
    return compile_search(search_text, options).has_value();
}

core::RegexLimits search_limits() {
    core::RegexLimits limits;
    limits.retries_per_position = 1'000'000;
    limits.stack_entries = kSearchStackEntries;
    limits.clock = core::RegexClock::Thread;
    limits.max_attempt = kSearchAttemptTime;
    limits.max_work = kSearchWorkTime;
    limits.max_wall = kSearchWallTime;
    return limits;
}

MatchList find_matches(std::string_view text, std::string_view search_text, SearchOptions options,
                       std::size_t max_count) {
    MatchList list;
    const std::optional<core::Regex> regex = compile_search(search_text, options);
    if (!regex) return list;
    core::RegexSearch search(*regex, text, 0, search_limits());
    // A max_count of zero means no cap; with max_count 3 the loop stops after the third match even
    // if more remain.
    while (max_count == 0 || list.ranges.size() < max_count) {
        core::RegexStep step = search.next();
        if (step.status == core::RegexStatus::Found) {
            list.ranges.push_back({step.begin, step.end});
        } else if (step.status == core::RegexStatus::NotFound) {
            break;
        } else {
            list.ranges.clear();
            list.end = SearchEnd::Limit;
            list.message = std::move(step.message);
            break;
        }
    }
    return list;
}

}  // namespace tl::app
