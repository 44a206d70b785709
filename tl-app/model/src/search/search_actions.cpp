#include "tl/app/search_actions.hpp"

#include <algorithm>
#include <utility>

#include "tl/app/app_state.hpp"
#include "tl/app/regex_search.hpp"
#include "tl/app/text_cut.hpp"

namespace tl::app {

// The match list's search: the compiled pattern and where the engine stands.
struct SearchRun {
    SearchRun(std::shared_ptr<const core::Regex> compiled, std::string_view text)
        : regex(std::move(compiled)), search(*regex, text, 0, search_limits(text.size())) {}
    std::shared_ptr<const core::Regex> regex;
    core::RegexSearch search;  // reads `*regex`, which the run keeps alive
};

namespace {

// The new text of a replace-all, built in one pass, with where its first
// and last replacement lie in the old text.
struct NewText {
    std::string text;
    std::size_t consumed = 0;  // bytes of the old text behind us
    std::optional<std::size_t> first;
    std::size_t last_end = 0;

    // Appends the old bytes up to the match and the replacement; false,
    // appending nothing, as soon as the text would pass what a tab keeps.
    bool add(std::string_view old, std::size_t begin, std::size_t end, std::string_view replacement) {
        if (text.size() + (begin - consumed) + replacement.size() > kMaxStoredTextBytes) return false;
        text.append(old.substr(consumed, begin - consumed));
        text.append(replacement);
        consumed = end;
        if (!first) first = begin;
        last_end = end;
        return true;
    }
    bool finish(std::string_view old) {
        if (text.size() + (old.size() - consumed) > kMaxStoredTextBytes) return false;
        text.append(old.substr(consumed));
        consumed = old.size();
        return true;
    }
};

}  // namespace

// A replace-all over frames: the new text is built in one pass as the
// matches come.
struct ReplaceRun {
    ReplaceRun(core::Regex compiled, std::string_view text, std::uint64_t generation, std::string with)
        : regex(std::move(compiled)),
          search(regex, text, 0, search_limits(text.size())),
          version(generation),
          replacement(std::move(with)) {}
    core::Regex regex;
    core::RegexSearch search;
    std::uint64_t version;
    std::string replacement;
    NewText built;
};

namespace {

SearchOptions options_of(const SearchState& search) { return {search.match_case, search.regex}; }

bool key_is_current(const Tab& tab) {
    const SearchState& s = tab.search;
    const SearchMatches& m = s.matches;
    return m.version == tab.generation && m.search_text == s.search_text && m.match_case == s.match_case &&
           m.regex == s.regex;
}

void restart(Tab& tab) {
    SearchState& s = tab.search;
    SearchMatches& m = s.matches;
    // Only the input changed: the pattern compiled for the list stands.
    const bool same_pattern =
        m.version && m.search_text == s.search_text && m.match_case == s.match_case && m.regex == s.regex;
    m.search_text = s.search_text;
    m.match_case = s.match_case;
    m.regex = s.regex;
    m.version = tab.generation;
    m.ranges.clear();
    m.failure.reset();
    m.full = false;
    m.run.reset();
    if (!same_pattern) {
        std::optional<core::Regex> regex = compile_search(s.search_text, options_of(s));
        m.pattern = regex ? std::make_shared<const core::Regex>(std::move(*regex)) : nullptr;
    }
    m.complete = !m.pattern;
    if (m.pattern) m.run = std::make_shared<SearchRun>(m.pattern, tab.input.view());
}

// Selects the current match in the editor (or marks it in the read-only
// view of a large text); an oversized tab has no text to show it in.
void request_selection(Tab& tab, bool focus) {
    const auto& ranges = tab.search.matches.ranges;
    if (tab.size_mode == TextSizeMode::Oversized || tab.search.current_match >= ranges.size()) return;
    const MatchRange& match = ranges[tab.search.current_match];
    tab.search.pending_selection = EditorSelection{match.start, match.end, focus};
}

void resolve_wanted(Tab& tab) {
    SearchState& s = tab.search;
    if (!s.wanted) return;
    const WantedMatch wanted = *s.wanted;
    const std::size_t n = s.matches.ranges.size();
    if (!wanted.last && wanted.index < n) {
        s.current_match = wanted.index;
    } else if (s.matches.complete) {
        if (n == 0) {
            s.wanted.reset();
            return;
        }
        s.current_match = wanted.last ? n - 1 : wanted.index % n;
    } else {
        return;  // not found yet
    }
    s.wanted.reset();
    request_selection(tab, wanted.focus);
}

// Matches come fast (an empty pattern matches everywhere): the clock is
// read after every few of them, not after each.
constexpr unsigned kMatchesPerClockRead = 32;

// What is left of a frame's slice; every frame gets on a little, however
// little is left.
std::chrono::nanoseconds left_of(Clock::time_point deadline) {
    return std::max<std::chrono::nanoseconds>(deadline - Clock::now(), std::chrono::nanoseconds(1));
}

// Grows the list until the deadline.
void grow_list(Tab& tab, Clock::time_point deadline) {
    SearchMatches& m = tab.search.matches;
    while (!m.complete && m.run) {
        core::RegexStep step = m.run->search.next(left_of(deadline));
        switch (step.status) {
            case core::RegexStatus::Found:
                m.ranges.push_back({step.begin, step.end});
                if (m.ranges.size() >= kMaxListedMatches) {
                    m.complete = m.full = true;
                    m.run.reset();
                } else if (m.ranges.size() % kMatchesPerClockRead == 0 && Clock::now() >= deadline) {
                    return;
                }
                break;
            case core::RegexStatus::Paused: return;
            case core::RegexStatus::NotFound:
                m.complete = true;
                m.run.reset();
                break;
            case core::RegexStatus::Limit:
                // As a pattern that does not compile: no matches at all.
                m.ranges.clear();
                m.failure = std::move(step.message);
                m.complete = true;
                m.run.reset();
                break;
        }
    }
}

// The replacement is made: as an edit of the editor when a normal text
// stays normal (its undo keeps the old text), else by setting the new text.
std::optional<TextSplice> make_edit(AppState& app, Tab& tab, TextSplice splice) {
    const std::string_view input = tab.input.view();
    const std::size_t new_size = input.size() - splice.len + splice.inserted.size();
    if (tab.size_mode == TextSizeMode::Normal && new_size <= kLargeTextBytes) return splice;
    std::string whole;
    whole.reserve(new_size);
    whole.append(input.substr(0, splice.pos));
    whole.append(splice.inserted);
    whole.append(input.substr(splice.pos + splice.len));
    app.set_tab_input(tab, std::move(whole));
    return std::nullopt;
}

std::optional<TextSplice> finish_replace_all(AppState& app, Tab& tab, NewText built) {
    if (!built.first) return std::nullopt;
    const std::size_t old_size = tab.input.size();
    const std::size_t suffix = old_size - built.last_end;
    TextSplice splice;
    splice.pos = *built.first;
    splice.len = built.last_end - *built.first;
    // A normal text that stays normal: the editor makes the edit, one step
    // of its undo.
    if (tab.size_mode == TextSizeMode::Normal && built.text.size() <= kLargeTextBytes) {
        splice.inserted = built.text.substr(splice.pos, built.text.size() - splice.pos - suffix);
        return splice;
    }
    // The whole new text is at hand: set as it is (the old one and the new
    // one are all the memory this takes).
    app.set_tab_input(tab, std::move(built.text));
    return std::nullopt;
}

std::optional<TextSplice> advance_replace(AppState& app, Tab& tab, Clock::time_point deadline, bool& busy) {
    std::shared_ptr<ReplaceRun> run = tab.search.replacing;
    if (!run) return std::nullopt;
    // The text was edited meanwhile: the matches found belong to the old one.
    if (run->version != tab.generation) {
        tab.search.replacing.reset();
        return std::nullopt;
    }
    const std::string_view input = tab.input.view();
    for (unsigned found = 1;; ++found) {
        core::RegexStep step = run->search.next(left_of(deadline));
        switch (step.status) {
            case core::RegexStatus::Found:
                if (!run->built.add(input, step.begin, step.end, run->replacement)) {
                    tab.search.replacing.reset();
                    app.refuse_oversized_edit();
                    return std::nullopt;
                }
                if (found % kMatchesPerClockRead == 0 && Clock::now() >= deadline) {
                    busy = true;
                    return std::nullopt;
                }
                break;
            case core::RegexStatus::Paused: busy = true; return std::nullopt;
            case core::RegexStatus::NotFound: {
                tab.search.replacing.reset();
                if (!run->built.finish(input)) {
                    app.refuse_oversized_edit();
                    return std::nullopt;
                }
                return finish_replace_all(app, tab, std::move(run->built));
            }
            case core::RegexStatus::Limit:
                tab.search.replacing.reset();
                app.push_toast(ToastKind::Error, step.message);
                return std::nullopt;
        }
    }
}

}  // namespace

SearchFrame advance_search(AppState& app, Tab& tab, std::chrono::nanoseconds slice) {
    SearchFrame frame;
    const Clock::time_point deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(slice);
    if (!key_is_current(tab)) restart(tab);
    grow_list(tab, deadline);
    SearchState& s = tab.search;
    const std::size_t n = s.matches.ranges.size();
    if (s.matches.complete && n > 0) s.current_match = std::min(s.current_match, n - 1);
    resolve_wanted(tab);
    frame.edit = advance_replace(app, tab, deadline, frame.busy);
    frame.busy = frame.busy || !s.matches.complete || s.replacing != nullptr;
    return frame;
}

void search_fields_changed(Tab& tab) {
    tab.search.current_match = 0;
    tab.search.pending_selection.reset();
    tab.search.wanted = WantedMatch{0, false, false};
}

void next_match(Tab& tab, bool focus_editor) {
    SearchState& s = tab.search;
    const std::size_t n = s.matches.ranges.size();
    if (n == 0) return;
    const std::size_t current = std::min(s.current_match, n - 1);
    if (current + 1 < n) {
        s.current_match = current + 1;
    } else if (s.matches.complete) {
        s.current_match = 0;
    } else {
        s.wanted = WantedMatch{current + 1, false, focus_editor};
        return;
    }
    s.wanted.reset();
    request_selection(tab, focus_editor);
}

void previous_match(Tab& tab, bool focus_editor) {
    SearchState& s = tab.search;
    const std::size_t n = s.matches.ranges.size();
    if (n == 0) return;
    const std::size_t current = std::min(s.current_match, n - 1);
    if (current > 0) {
        s.current_match = current - 1;
    } else if (s.matches.complete) {
        s.current_match = n - 1;
    } else {
        s.wanted = WantedMatch{0, true, focus_editor};
        return;
    }
    s.wanted.reset();
    request_selection(tab, focus_editor);
}

std::optional<TextSplice> replace_current_match(AppState& app, Tab& tab) {
    SearchState& s = tab.search;
    if (!key_is_current(tab) || s.current_match >= s.matches.ranges.size()) return std::nullopt;
    const MatchRange match = s.matches.ranges[s.current_match];
    const std::uint64_t new_size = std::uint64_t{tab.input.size()} - (match.end - match.start) + s.replace_text.size();
    if (new_size > kMaxStoredTextBytes) {
        app.refuse_oversized_edit();
        return std::nullopt;
    }
    // The same index designates the next match once the list is redone.
    s.wanted = WantedMatch{s.current_match, false, false};
    return make_edit(app, tab, TextSplice{match.start, match.end - match.start, s.replace_text});
}

std::optional<TextSplice> replace_all_matches(AppState& app, Tab& tab) {
    SearchState& s = tab.search;
    if (s.replacing) return std::nullopt;
    const SearchMatches& m = s.matches;
    const std::string_view input = tab.input.view();
    if (key_is_current(tab) && m.complete && !m.full && !m.failure) {
        // Every match is in the list already.
        if (m.ranges.empty()) return std::nullopt;
        NewText built;
        std::uint64_t size = input.size();
        for (const MatchRange& r : m.ranges) size = size - (r.end - r.start) + s.replace_text.size();
        if (size > kMaxStoredTextBytes) {
            app.refuse_oversized_edit();
            return std::nullopt;
        }
        built.text.reserve(size);
        for (const MatchRange& r : m.ranges) built.add(input, r.start, r.end, s.replace_text);
        built.finish(input);
        return finish_replace_all(app, tab, std::move(built));
    }
    std::optional<core::Regex> regex = compile_search(s.search_text, options_of(s));
    if (!regex) return std::nullopt;
    s.replacing = std::make_shared<ReplaceRun>(std::move(*regex), input, tab.generation, s.replace_text);
    // Memory for the largest text a tab keeps is set aside but only used as
    // it is written, so the text never moves while it grows.
    s.replacing->built.text.reserve(kMaxStoredTextBytes);
    return std::nullopt;
}

bool replace_all_running(const Tab& tab) { return tab.search.replacing != nullptr; }

void apply_text_splice(AppState& app, Tab& tab, const TextSplice& splice) {
    tab.input.edit().replace(splice.pos, splice.len, splice.inserted);
    app.input_edited(tab);
}

CharRange char_range(std::string_view text, std::size_t start, std::size_t end) {
    const std::size_t first = count_chars(text, start);
    return {first, first + count_chars(text.substr(std::min(start, text.size())), end - start)};
}

}  // namespace tl::app
