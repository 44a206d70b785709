// The search bar's logic: the cached match list, the current match, and what
// its field and buttons do. The bar draws; these run without a window.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "tl/app/search.hpp"
#include "tl/app/services.hpp"

namespace tl::app {

class AppState;
struct Tab;

// The counter shows at most this many matches; replace all has no limit.
inline constexpr std::size_t kMaxListedMatches = 1000;
// Time the match list may take on a very large text with a pathological
// pattern before it stops (as if there were no further matches).
inline constexpr Millis kMatchListBudget{400};

// The match list of the tab's search fields in its input, recomputed only
// when the search text, match case, regex or the input's generation changed
// since it was last computed. Then, when it is not empty, the current match
// is clamped to it (an empty list leaves it alone).
const std::vector<MatchRange>& refresh_search_matches(Tab& tab);

// The search text was edited: current match 0 and, when there is a match,
// the first one is selected in the editor without taking keyboard focus.
void search_text_changed(Tab& tab);
// Previous / next: one step back or on, wrapping around; the match is
// selected and the editor takes keyboard focus.
void previous_match(Tab& tab);
void next_match(Tab& tab);

// Replaces the current match by the replacement text, taken literally.
// Refused with an error toast when the text would grow past 64 MiB (the
// text is kept). The current match keeps its index, so it next designates
// the match after the replaced one.
void replace_current_match(AppState& app, Tab& tab);
// Replaces every match of the whole input (no 1,000 limit), literally;
// refused like replace_current_match past 64 MiB.
void replace_all_matches(AppState& app, Tab& tab);

// A byte range of a text as character positions (Unicode scalar values
// before each end): what an editor counting characters selects.
struct CharRange {
    std::size_t start = 0;
    std::size_t end = 0;
    bool operator==(const CharRange&) const = default;
};
CharRange char_range(std::string_view text, std::size_t start, std::size_t end);

}  // namespace tl::app
