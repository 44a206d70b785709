// Finding a search text in a text with Oniguruma: Perl syntax with named
// groups, UTF-8, case-insensitive unless asked otherwise, the search text
// taken literally unless it is a regular expression.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tl/app/search.hpp"
#include "tl/app/services.hpp"

namespace tl::app {

struct SearchOptions {
    bool match_case = false;
    bool regex = false;
};

// The search text with every ASCII punctuation character escaped, so the
// engine matches it literally.
std::string escape_pattern(std::string_view literal);

// Whether the search text compiles (always for a literal search).
bool search_pattern_compiles(std::string_view search_text, SearchOptions options);

struct MatchLimits {
    std::size_t max_count = 0;           // 0: no limit
    std::optional<Millis> time_budget;   // for the whole list; none: no limit
};

// The matches of the search text in `text` from its start, non-overlapping,
// in text order (the engine's leftmost-first iteration; after an empty match
// the next search starts one character on). Empty for an empty search text
// or a pattern that does not compile. A pattern that backtracks without end
// stops the list where the engine's work limits are reached, as if there
// were no further matches; so does a list whose time budget is spent (after
// its first match).
std::vector<MatchRange> find_matches(std::string_view text, std::string_view search_text, SearchOptions options,
                                     MatchLimits limits);

}  // namespace tl::app
