// The search bar's patterns and limits on the JSON core's bounded regular
// expressions (Perl syntax with named groups, UTF-8, case-insensitive unless
// asked otherwise, the search text taken literally unless it is a regular
// expression), and a whole-text match list on top of them.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tl/app/search/search.hpp"
#include "tl/core/regex.hpp"

namespace tl::app {

struct SearchOptions {
    bool match_case = false;
    bool regex = false;
};

// The longest regular expression (in characters) the search field compiles:
// what a pattern costs to compile grows with its length (a thousand
// characters of Unicode classes take about 150 ms and 8 MB), so a longer one
// counts as a pattern that does not compile. A literal search has no bound:
// it compiles nothing (core::Regex::literal).
inline constexpr std::size_t kMaxRegexChars = 1000;

// Entries of the engine's stack a search may take (about 32 bytes each, so
// at most 128 MB): a greedy loop such as ".*" takes one per character it
// passes, and a line longer than this ends such a search as no matches.
inline constexpr unsigned int kSearchStackEntries = 4'000'000;

// The search text compiled for a search; nothing for an empty text, a
// regular expression that does not compile, is too long or repeats too much.
std::optional<core::Regex> compile_search(std::string_view search_text, SearchOptions options);
bool search_pattern_compiles(std::string_view search_text, SearchOptions options);

// The processor time one search may take, counted on the searching thread:
// a search answers within about a second, and a busy machine makes it
// slower without changing what it finds, up to kSearchWallTime. A slow
// pattern over a long text ends as no matches.
inline constexpr std::chrono::milliseconds kSearchWorkTime{1000};
inline constexpr std::chrono::milliseconds kSearchAttemptTime{500};
// The time passing that the engine may run in a search, however little of
// it the thread was given: only a machine busy enough to give the search
// thread less than half a core changes what a search finds.
inline constexpr std::chrono::milliseconds kSearchWallTime{2000};

// The engine's limits for a search, whatever the text: kSearchStackEntries,
// a million backtracking steps and kSearchAttemptTime at one start
// position, and kSearchWorkTime (kSearchWallTime) for the whole search.
core::RegexLimits search_limits();

// How a search ended.
enum class SearchEnd : unsigned char {
    Done,   // the end of the text, the list's limit, or no pattern at all
    Limit,  // a limit of the engine ended it: counted as no matches
};

struct MatchList {
    std::vector<MatchRange> ranges;
    SearchEnd end = SearchEnd::Done;
    std::string message;  // for Limit: the engine's text, in English
};

// Every match of the search text in `text` from its start (at most
// `max_count` of them, 0 for all), non-overlapping, in text order; after an
// empty match the next one starts a character further on. No matches for an
// empty search text or a pattern that does not compile; none either, with
// the engine's message, when one of its limits ends the search. Runs on the
// calling thread.
MatchList find_matches(std::string_view text, std::string_view search_text, SearchOptions options,
                       std::size_t max_count = 0);

}  // namespace tl::app
