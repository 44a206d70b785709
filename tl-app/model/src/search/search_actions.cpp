#include "tl/app/search/search_actions.hpp"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <new>
#include <utility>

#include "tl/app/app/app_state.hpp"
#include "tl/app/lib/text_cut.hpp"
#include "tl/app/search/regex_search.hpp"
#include "tl/app/search/search_worker.hpp"

namespace tl::app {

namespace {

// The new text of a replace-all, built in one pass, with where its first
// and last replacement lie in the old text.
struct NewText {
    std::string text;
    LineIndex lines;           // a large text's line starts, found where it was built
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

// What the search thread tells the interface thread, under `mutex`.
struct Progress {
    std::mutex mutex;
    std::condition_variable changed;  // signalled when `finished` is set
    bool finished = false;
};

}  // namespace

// A match list being found on the search thread.
struct SearchRun {
    struct Shared : Progress {
        bool compiled = false;
        std::shared_ptr<const core::Regex> pattern;
        std::vector<MatchRange> ranges;
        std::optional<std::string> failure;  // a limit ended the search
    };
    CancelToken cancel = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<Shared> shared = std::make_shared<Shared>();
    std::size_t taken = 0;  // matches already in the tab's list

    SearchRun() = default;
    SearchRun(const SearchRun&) = delete;
    SearchRun& operator=(const SearchRun&) = delete;
    ~SearchRun() { cancel->store(true); }
};

// A replace-all being built on the search thread.
struct ReplaceRun {
    enum class Outcome : unsigned char { Nothing, Built, Oversized, Limit };
    struct Shared : Progress {
        Outcome outcome = Outcome::Nothing;
        NewText built;
    };
    CancelToken cancel = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<Shared> shared = std::make_shared<Shared>();
    std::uint64_t version = 0;
    // Replace (one): the match to select once the new text is set.
    std::optional<WantedMatch> wanted;

    ReplaceRun() = default;
    ReplaceRun(const ReplaceRun&) = delete;
    ReplaceRun& operator=(const ReplaceRun&) = delete;
    ~ReplaceRun() { cancel->store(true); }
};

namespace {

SearchOptions options_of(const SearchState& search) { return {search.match_case, search.regex}; }

bool key_is_current(const Tab& tab) {
    const SearchState& s = tab.search;
    const SearchMatches& m = s.matches;
    return m.version == tab.generation && m.search_text == s.search_text.share() && m.match_case == s.match_case &&
           m.regex == s.regex;
}

// The pattern of a search: compiled before, or compiled now.
std::shared_ptr<const core::Regex> pattern_for(std::shared_ptr<const core::Regex> known, bool compiled,
                                               const std::string& search_text, SearchOptions options) {
    if (compiled) return known;
    std::optional<core::Regex> regex = compile_search(search_text, options);
    return regex ? std::make_shared<const core::Regex>(std::move(*regex)) : nullptr;
}

template <class Shared, class Change>
void publish(Shared& shared, Change change) {
    {
        std::lock_guard lock(shared.mutex);
        change(shared);
    }
    shared.changed.notify_all();
}

// The search thread's part of a match list.
void find_list(const std::shared_ptr<SearchRun::Shared>& shared, const CancelToken& cancel, const SharedText& text,
               const std::string& search_text, SearchOptions options, std::shared_ptr<const core::Regex> known,
               bool compiled) {
    try {
        std::shared_ptr<const core::Regex> regex = pattern_for(std::move(known), compiled, search_text, options);
        publish(*shared, [&](SearchRun::Shared& s) {
            s.compiled = true;
            s.pattern = regex;
            s.finished = !regex;
        });
        if (!regex) return;
        core::RegexLimits limits = search_limits();
        limits.cancel = cancel.get();
        core::RegexSearch search(*regex, *text, 0, limits);
        for (std::size_t found = 0;;) {
            core::RegexStep step = search.next();
            switch (step.status) {
                case core::RegexStatus::Found: {
                    ++found;
                    std::lock_guard lock(shared->mutex);
                    shared->ranges.push_back({step.begin, step.end});
                    if (found < kMaxListedMatches) continue;
                    break;
                }
                case core::RegexStatus::NotFound: break;
                case core::RegexStatus::Limit:
                    publish(*shared, [&](SearchRun::Shared& s) {
                        s.ranges.clear();
                        s.failure = std::move(step.message);
                        s.finished = true;
                    });
                    return;
                case core::RegexStatus::Cancelled: return;  // nobody waits for it
            }
            publish(*shared, [](SearchRun::Shared& s) { s.finished = true; });
            return;
        }
    } catch (const std::bad_alloc&) {
        publish(*shared, [](SearchRun::Shared& s) {
            s.ranges.clear();
            s.failure = "out of memory";
            s.finished = true;
        });
    }
}

// The search thread's part of a replace-all: every match of the search
// text (compiled already when `compiled`) in the whole text, or with no
// search text the matches already known, replaced.
void build_replacement(const std::shared_ptr<ReplaceRun::Shared>& shared, const CancelToken& cancel,
                       const SharedText& text, std::string replacement, std::vector<MatchRange> known_ranges,
                       std::shared_ptr<const core::Regex> regex, bool compiled, const std::string* search_text,
                       SearchOptions options) {
    using Outcome = ReplaceRun::Outcome;
    auto end_with = [&](Outcome outcome, NewText built) {
        publish(*shared, [&](ReplaceRun::Shared& s) {
            s.outcome = outcome;
            s.built = std::move(built);
            s.finished = true;
        });
    };
    try {
        const std::string_view input = *text;
        if (search_text) {
            regex = pattern_for(std::move(regex), compiled, *search_text, options);
            if (!regex) return end_with(Outcome::Nothing, {});
        }
        NewText built;
        if (!regex) {
            std::uint64_t size = input.size();
            for (const MatchRange& r : known_ranges) size = size - (r.end - r.start) + replacement.size();
            if (size > kMaxStoredTextBytes) return end_with(Outcome::Oversized, {});
            built.text.reserve(size);
            for (const MatchRange& r : known_ranges) built.add(input, r.start, r.end, replacement);
        } else {
            core::RegexLimits limits = search_limits();
            limits.cancel = cancel.get();
            core::RegexSearch search(*regex, input, 0, limits);
            // Memory for the largest text a tab keeps is set aside but only
            // used as it is written, so the text never moves while it grows.
            built.text.reserve(kMaxStoredTextBytes);
            for (bool searching = true; searching;) {
                core::RegexStep step = search.next();
                switch (step.status) {
                    case core::RegexStatus::Found:
                        if (!built.add(input, step.begin, step.end, replacement)) {
                            return end_with(Outcome::Oversized, {});
                        }
                        break;
                    case core::RegexStatus::NotFound: searching = false; break;
                    case core::RegexStatus::Limit: return end_with(Outcome::Limit, {});
                    case core::RegexStatus::Cancelled: return;
                }
            }
        }
        if (!built.first) return end_with(Outcome::Nothing, {});
        if (!built.finish(input)) return end_with(Outcome::Oversized, {});
        if (cancel->load()) return;
        // The large-text view needs the line starts: found here, not by the
        // frame that first shows the text.
        built.lines = large_text_lines(built.text);
        end_with(Outcome::Built, std::move(built));
    } catch (const std::bad_alloc&) {
        end_with(Outcome::Limit, {});
    }
}

void restart(SearchWorker& worker, Tab& tab) {
    SearchState& s = tab.search;
    SearchMatches& m = s.matches;
    // Only the input changed: the pattern compiled for the list stands.
    const bool same_text = m.search_text == s.search_text.share();
    const bool same_pattern =
        m.version && m.compiled && same_text && m.match_case == s.match_case && m.regex == s.regex;
    if (!same_text) m.search_text = s.search_text.share();
    m.match_case = s.match_case;
    m.regex = s.regex;
    m.version = tab.generation;
    m.ranges.clear();
    m.failure.reset();
    m.full = false;
    m.run.reset();  // cancels the search under way
    m.typing_at.reset();
    if (!same_pattern) {
        m.pattern.reset();
        m.compiled = s.search_text.empty();
    }
    m.complete = m.compiled && !m.pattern;
    if (m.complete) return;
    auto run = std::make_shared<SearchRun>();
    worker.post(
        run->cancel,
        [shared = run->shared, cancel = run->cancel, text = tab.input.share(), search_text = m.search_text,
         options = options_of(s), known = m.pattern, compiled = m.compiled]() mutable {
            find_list(shared, cancel, text, *search_text, options, std::move(known), compiled);
        },
        SearchWorker::Kind::List);
    m.run = std::move(run);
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

// Waits for the search thread until the deadline, then takes what it found.
void take_matches(Tab& tab, Clock::time_point deadline) {
    SearchMatches& m = tab.search.matches;
    if (m.complete || !m.run) return;
    SearchRun& run = *m.run;
    SearchRun::Shared& shared = *run.shared;
    std::unique_lock lock(shared.mutex);
    shared.changed.wait_until(lock, deadline, [&] { return shared.finished; });
    // A regular expression is kept for the next search; a literal is made
    // again (see SearchMatches::pattern).
    if (shared.compiled && !m.compiled && (m.regex || !shared.pattern)) {
        m.compiled = true;
        m.pattern = shared.pattern;
    }
    if (shared.failure) {
        // As a pattern that does not compile: no matches at all.
        m.ranges.clear();
        m.failure = shared.failure;
    } else {
        m.ranges.insert(m.ranges.end(), shared.ranges.begin() + static_cast<std::ptrdiff_t>(run.taken),
                        shared.ranges.end());
        run.taken = shared.ranges.size();
    }
    if (!shared.finished) return;
    m.complete = true;
    m.full = m.ranges.size() >= kMaxListedMatches;
    lock.unlock();
    m.run.reset();
}

std::optional<TextSplice> finish_replace_all(AppState& app, Tab& tab, NewText built) {
    if (!built.first) return std::nullopt;
    TextSplice splice;
    splice.pos = *built.first;
    splice.len = built.last_end - *built.first;
    // A normal text that stays normal: the editor puts the new text in place
    // of the old as one step of its undo, which keeps the old text (shared,
    // neither is copied).
    if (tab.size_mode == TextSizeMode::Normal && built.text.size() <= kLargeTextBytes) {
        splice.whole = make_shared_text(std::move(built.text));
        return splice;
    }
    // The whole new text is at hand: set as it is, with its line starts
    // (the old text and the new one are all the memory this takes).
    set_tab_text(tab, std::move(built.text), std::move(built.lines), app.now());
    return std::nullopt;
}

// Hands the building of a new text to the search thread: `known` ranges
// replaced, or without them every match of the search over the whole text.
void post_replacement(AppState& app, Tab& tab, std::vector<MatchRange> known, std::shared_ptr<const core::Regex> regex,
                      bool compiled, std::shared_ptr<const std::string> search_text,
                      std::optional<WantedMatch> wanted) {
    SearchState& s = tab.search;
    auto run = std::make_shared<ReplaceRun>();
    run->version = tab.generation;
    run->wanted = wanted;
    app.searches.post(
        run->cancel,
        [shared = run->shared, cancel = run->cancel, text = tab.input.share(), replacement = s.replace_text,
         known = std::move(known), regex = std::move(regex), compiled, search_text = std::move(search_text),
         options = options_of(s)]() mutable {
            build_replacement(shared, cancel, text, std::move(replacement), std::move(known), std::move(regex),
                              compiled, search_text.get(), options);
        },
        SearchWorker::Kind::Replace);
    s.replacing = std::move(run);
}

std::optional<TextSplice> advance_replace(AppState& app, Tab& tab, Clock::time_point deadline, bool& busy) {
    std::shared_ptr<ReplaceRun> run = tab.search.replacing;
    if (!run) return std::nullopt;
    // The text was edited meanwhile: the new text was made from the old one,
    // and setting it would undo that edit. The edit stands; the user is told
    // that the replacement was not made.
    if (run->version != tab.generation) {
        tab.search.replacing.reset();
        app.push_toast(ToastKind::Error, app.texts.tr("desktop.editor.replaceDropped"));
        return std::nullopt;
    }
    ReplaceRun::Shared& shared = *run->shared;
    {
        std::unique_lock lock(shared.mutex);
        if (!shared.changed.wait_until(lock, deadline, [&] { return shared.finished; })) {
            busy = true;
            return std::nullopt;
        }
    }
    tab.search.replacing.reset();
    switch (shared.outcome) {
        case ReplaceRun::Outcome::Nothing: return std::nullopt;
        case ReplaceRun::Outcome::Oversized: app.refuse_oversized_edit(); return std::nullopt;
        case ReplaceRun::Outcome::Limit:
            // Its bounds ended the search: nothing was replaced, and the user
            // is told so rather than left with a text that did not change.
            app.push_toast(ToastKind::Error, app.texts.tr("desktop.editor.replaceAllStopped"));
            return std::nullopt;
        case ReplaceRun::Outcome::Built:
            if (run->wanted) tab.search.wanted = run->wanted;
            return finish_replace_all(app, tab, std::move(shared.built));
    }
    return std::nullopt;
}

// The input alone changed since the list was made (its search text and
// options are those of the bar).
bool only_input_changed(const Tab& tab) {
    const SearchState& s = tab.search;
    const SearchMatches& m = s.matches;
    return m.version && *m.version != tab.generation && m.search_text == s.search_text.share() &&
           m.match_case == s.match_case && m.regex == s.regex;
}

// An edit of the document while its search still runs: the list waits,
// emptied and its search let go at the first key, and starts again once the
// keys pause. A finished list starts again at once (a replacement, a single
// key). True while it waits.
bool wait_for_typing_pause(Tab& tab, Clock::time_point now) {
    SearchMatches& m = tab.search.matches;
    const bool searching = m.run && !m.complete;
    if (!m.typing_at && !searching) return false;
    if (!m.typing_at || m.typing_generation != tab.generation) {
        m.typing_at = now;
        m.typing_generation = tab.generation;
        m.ranges.clear();
        m.failure.reset();
        m.full = false;
        m.complete = false;
        m.run.reset();  // cancels the search, which lets go of the text
    }
    return now - *m.typing_at < kSearchEditPause;
}

}  // namespace

bool advance_match_list(SearchWorker& worker, Tab& tab, std::chrono::nanoseconds slice,
                        std::optional<Clock::time_point> now) {
    Clock::time_point deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(slice);
    // A list whose search another tab's newer one cancelled starts again.
    const SearchMatches& m = tab.search.matches;
    if (!key_is_current(tab) || (m.run && m.run->cancel->load())) {
        // Typing into the document: the search starts again once the typing
        // pauses, and its frames do not wait for it (the list follows a few
        // frames later), as they do for a search text typed into the field.
        const bool input_edited = only_input_changed(tab);
        if (input_edited && now && wait_for_typing_pause(tab, *now)) return true;
        restart(worker, tab);
        if (input_edited) deadline = Clock::now();
    }
    take_matches(tab, deadline);
    SearchState& s = tab.search;
    const std::size_t n = s.matches.ranges.size();
    if (s.matches.complete && n > 0) s.current_match = std::min(s.current_match, n - 1);
    resolve_wanted(tab);
    return !s.matches.complete;
}

SearchFrame advance_search(AppState& app, Tab& tab, std::chrono::nanoseconds slice) {
    SearchFrame frame;
    const Clock::time_point deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(slice);
    frame.busy = advance_match_list(app.searches, tab, slice, app.now());
    frame.edit = advance_replace(app, tab, deadline, frame.busy);
    frame.busy = frame.busy || tab.search.replacing != nullptr;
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
    if (s.replacing || !key_is_current(tab) || s.current_match >= s.matches.ranges.size()) return std::nullopt;
    const MatchRange match = s.matches.ranges[s.current_match];
    const std::uint64_t new_size = std::uint64_t{tab.input.size()} - (match.end - match.start) + s.replace_text.size();
    if (new_size > kMaxStoredTextBytes) {
        app.refuse_oversized_edit();
        return std::nullopt;
    }
    // The same index designates the next match once the list is redone.
    const WantedMatch next{s.current_match, false, false};
    // A normal text that stays normal: an edit of the editor, one step of
    // its undo.
    if (tab.size_mode == TextSizeMode::Normal && new_size <= kLargeTextBytes) {
        s.wanted = next;
        return TextSplice{match.start, match.end - match.start, s.replace_text};
    }
    // Any other text is made anew whole, which takes a while for 60 MB:
    // on the search thread, set when it is done.
    post_replacement(app, tab, {match}, nullptr, false, nullptr, next);
    return std::nullopt;
}

std::optional<TextSplice> replace_all_matches(AppState& app, Tab& tab) {
    SearchState& s = tab.search;
    if (s.replacing) return std::nullopt;
    const SearchMatches& m = s.matches;
    const std::string_view input = tab.input.view();
    if (key_is_current(tab) && m.complete && !m.full && !m.failure) {
        // Every match is in the list already.
        if (m.ranges.empty()) return std::nullopt;
        std::uint64_t size = input.size();
        for (const MatchRange& r : m.ranges) size = size - (r.end - r.start) + s.replace_text.size();
        if (size > kMaxStoredTextBytes) {
            app.refuse_oversized_edit();
            return std::nullopt;
        }
        if (tab.size_mode == TextSizeMode::Normal && size <= kLargeTextBytes) {
            // A normal text that stays normal is short: built at once.
            NewText built;
            built.text.reserve(size);
            for (const MatchRange& r : m.ranges) built.add(input, r.start, r.end, s.replace_text);
            built.finish(input);
            return finish_replace_all(app, tab, std::move(built));
        }
        post_replacement(app, tab, m.ranges, nullptr, false, nullptr, std::nullopt);
        return std::nullopt;
    }
    // The search of the list, over the whole text: its pattern as the list
    // compiled it, or compiled on the search thread.
    const bool compiled = key_is_current(tab) && m.compiled;
    if (compiled && !m.pattern) return std::nullopt;
    post_replacement(app, tab, {}, compiled ? m.pattern : nullptr, compiled, s.search_text.share(), std::nullopt);
    return std::nullopt;
}

bool replace_all_running(const Tab& tab) { return tab.search.replacing != nullptr; }

void apply_text_splice(AppState& app, Tab& tab, const TextSplice& splice) {
    if (splice.whole) {
        tab.input.adopt(splice.whole);
    } else {
        tab.input.edit().replace(splice.pos, splice.len, splice.inserted);
    }
    app.input_edited(tab);
}

CharRange char_range(std::string_view text, std::size_t start, std::size_t end) {
    const std::size_t first = count_chars(text, start);
    return {first, first + count_chars(text.substr(std::min(start, text.size())), end - start)};
}

}  // namespace tl::app
