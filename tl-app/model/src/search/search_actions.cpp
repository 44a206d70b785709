#include "tl/app/search_actions.hpp"

#include "tl/app/app_state.hpp"
#include "tl/app/regex_search.hpp"
#include "tl/app/text_cut.hpp"

namespace tl::app {

namespace {

SearchOptions options_of(const SearchState& search) { return {search.match_case, search.regex}; }

// Only the code editor has a selection; the read-only view of a large text
// and the notice of an oversized one have none.
void request_selection(Tab& tab, bool focus) {
    const auto& ranges = tab.search.matches.ranges;
    if (tab.size_mode != TextSizeMode::Normal || tab.search.current_match >= ranges.size()) return;
    const MatchRange& match = ranges[tab.search.current_match];
    tab.search.pending_selection = EditorSelection{match.start, match.end, focus};
}

// A replacement that would make the text too large to keep is refused, and
// the text stays as it is (setting it would empty the tab).
bool refuse_oversized(AppState& app, std::uint64_t new_size) {
    if (new_size <= kMaxStoredTextBytes) return false;
    app.push_toast(ToastKind::Error, app.tr("desktop.messages.oversizedRejected"));
    return true;
}

}  // namespace

const std::vector<MatchRange>& refresh_search_matches(Tab& tab) {
    SearchState& search = tab.search;
    SearchMatches& cache = search.matches;
    if (cache.version != tab.generation || cache.search_text != search.search_text ||
        cache.match_case != search.match_case || cache.regex != search.regex) {
        cache.ranges = find_matches(tab.input.view(), search.search_text, options_of(search),
                                    MatchLimits{kMaxListedMatches, kMatchListBudget});
        cache.search_text = search.search_text;
        cache.match_case = search.match_case;
        cache.regex = search.regex;
        cache.version = tab.generation;
    }
    if (!cache.ranges.empty()) search.current_match = std::min(search.current_match, cache.ranges.size() - 1);
    return cache.ranges;
}

void search_text_changed(Tab& tab) {
    tab.search.current_match = 0;
    refresh_search_matches(tab);
    request_selection(tab, false);
}

void previous_match(Tab& tab) {
    const std::size_t n = refresh_search_matches(tab).size();
    if (n == 0) return;
    tab.search.current_match = (tab.search.current_match + n - 1) % n;
    request_selection(tab, true);
}

void next_match(Tab& tab) {
    const std::size_t n = refresh_search_matches(tab).size();
    if (n == 0) return;
    tab.search.current_match = (tab.search.current_match + 1) % n;
    request_selection(tab, true);
}

void replace_current_match(AppState& app, Tab& tab) {
    const auto& ranges = refresh_search_matches(tab);
    const std::size_t current = tab.search.current_match;
    if (current >= ranges.size()) return;
    const MatchRange match = ranges[current];
    const std::string& replacement = tab.search.replace_text;
    const std::string_view input = tab.input.view();
    if (refuse_oversized(app, std::uint64_t{input.size()} - (match.end - match.start) + replacement.size())) return;
    std::string text;
    text.reserve(input.size() - (match.end - match.start) + replacement.size());
    text.append(input.substr(0, match.start));
    text.append(replacement);
    text.append(input.substr(match.end));
    app.set_tab_input(tab, std::move(text));
}

void replace_all_matches(AppState& app, Tab& tab) {
    const std::string_view input = tab.input.view();
    const std::vector<MatchRange> matches =
        find_matches(input, tab.search.search_text, options_of(tab.search), MatchLimits{});
    if (matches.empty()) return;
    const std::string& replacement = tab.search.replace_text;
    std::uint64_t size = input.size();
    for (const MatchRange& m : matches) size = size - (m.end - m.start) + replacement.size();
    if (refuse_oversized(app, size)) return;
    std::string text;
    text.reserve(size);
    std::size_t at = 0;
    for (const MatchRange& m : matches) {
        text.append(input.substr(at, m.start - at));
        text.append(replacement);
        at = m.end;
    }
    text.append(input.substr(at));
    app.set_tab_input(tab, std::move(text));
}

CharRange char_range(std::string_view text, std::size_t start, std::size_t end) {
    const std::size_t first = count_chars(text, start);
    return {first, first + count_chars(text.substr(std::min(start, text.size())), end - start)};
}

}  // namespace tl::app
