#include "tl/app/regex_search.hpp"

#include <oniguruma.h>

#include <memory>

#include "tl/base/unicode.hpp"

namespace tl::app {

namespace {

// What one search for the next match may spend: backtracking steps for one
// start position and for all of them, and entries of the backtracking
// stack (a greedy loop over a run of megabytes otherwise pushes one per
// character, and every step back walks the run again). Beyond them the
// engine gives up, and the list ends as if there were no further matches:
// a catastrophic pattern costs at most a few hundred milliseconds on a
// 64 MiB text instead of freezing the window.
constexpr unsigned long kRetriesPerMatch = 1'000'000;
constexpr unsigned long kRetriesPerSearch = 4'000'000;
constexpr unsigned int kBacktrackEntries = 1'000'000;

bool engine_ready() {
    // The engine's own one-time set-up of its encoding tables.
    static const bool ready = [] {
        OnigEncoding encodings[] = {ONIG_ENCODING_UTF8};
        return onig_initialize(encodings, 1) == ONIG_NORMAL;
    }();
    return ready;
}

struct RegexFree {
    void operator()(OnigRegex regex) const { onig_free(regex); }
};
struct RegionFree {
    void operator()(OnigRegion* region) const { onig_region_free(region, 1); }
};
struct ParamFree {
    void operator()(OnigMatchParam* param) const { onig_free_match_param(param); }
};
using Regex = std::unique_ptr<std::remove_pointer_t<OnigRegex>, RegexFree>;

Regex compile(std::string_view search_text, SearchOptions options) {
    if (!engine_ready()) return nullptr;
    const std::string pattern = options.regex ? std::string(search_text) : escape_pattern(search_text);
    const auto* begin = reinterpret_cast<const OnigUChar*>(pattern.data());
    OnigRegex regex = nullptr;
    OnigErrorInfo error;
    const OnigOptionType flags = options.match_case ? ONIG_OPTION_NONE : ONIG_OPTION_IGNORECASE;
    if (onig_new(&regex, begin, begin + pattern.size(), flags, ONIG_ENCODING_UTF8, ONIG_SYNTAX_PERL_NG, &error) !=
        ONIG_NORMAL) {
        return nullptr;
    }
    return Regex(regex);
}

}  // namespace

std::string escape_pattern(std::string_view literal) {
    std::string out;
    out.reserve(literal.size() * 2);
    for (char c : literal) {
        const bool punctuation = (c >= '!' && c <= '/') || (c >= ':' && c <= '@') || (c >= '[' && c <= '`') ||
                                 (c >= '{' && c <= '~');
        if (punctuation) out.push_back('\\');
        out.push_back(c);
    }
    return out;
}

bool search_pattern_compiles(std::string_view search_text, SearchOptions options) {
    return compile(search_text, options) != nullptr;
}

std::vector<MatchRange> find_matches(std::string_view text, std::string_view search_text, SearchOptions options,
                                     MatchLimits limits) {
    std::vector<MatchRange> matches;
    if (search_text.empty()) return matches;
    Regex regex = compile(search_text, options);
    if (!regex) return matches;
    std::unique_ptr<OnigRegion, RegionFree> region(onig_region_new());
    std::unique_ptr<OnigMatchParam, ParamFree> param(onig_new_match_param());
    onig_initialize_match_param(param.get());
    onig_set_retry_limit_in_match_of_match_param(param.get(), kRetriesPerMatch);
    onig_set_retry_limit_in_search_of_match_param(param.get(), kRetriesPerSearch);

    onig_set_match_stack_limit_size_of_match_param(param.get(), kBacktrackEntries);

    const auto* begin = reinterpret_cast<const OnigUChar*>(text.data());
    const auto* end = begin + text.size();
    const Instant started = Clock::now();
    std::size_t at = 0;
    while (at <= text.size() && (limits.max_count == 0 || matches.size() < limits.max_count)) {
        // A list of many matches, each just under the engine's limits,
        // would still add up; the list stops when its time is spent.
        if (limits.time_budget && !matches.empty() && Clock::now() - started > *limits.time_budget) break;
        const int found = onig_search_with_param(regex.get(), begin, end, begin + at, end, region.get(),
                                                 ONIG_OPTION_NONE, param.get());
        if (found < 0) break;  // no further match, or a work limit was reached
        const auto start = static_cast<std::size_t>(region->beg[0]);
        const auto stop = static_cast<std::size_t>(region->end[0]);
        matches.push_back({start, stop});
        // After an empty match the next search starts one character on.
        if (stop > start) {
            at = stop;
        } else if (stop < text.size()) {
            at = stop;
            unicode::next_char(text, at);
        } else {
            break;
        }
    }
    return matches;
}

}  // namespace tl::app
