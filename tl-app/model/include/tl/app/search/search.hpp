// The editor's search and replace.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tl/base/shared_text.hpp"

namespace tl::core {
class Regex;
}  // namespace tl::core

namespace tl::app {

// One match: bytes start..end of the searched text.
struct MatchRange {
    std::size_t start = 0;
    std::size_t end = 0;
    bool operator==(const MatchRange&) const = default;
};

// A search under way through a tab's input, and a replace-all being built,
// on the search thread (defined with the search code). Dropping one cancels
// it.
struct SearchRun;
struct ReplaceRun;

// The match list of one search text, options and input version. Matching a
// 64 MiB text takes seconds, and one pattern may take up to its bounds even
// over a short text, so the search runs on the search thread: the list
// takes the matches found as each frame comes, and is kept until the text,
// an option or the input changes.
struct SearchMatches {
    // The search text the list is for: the search field's own buffer,
    // shared with the search thread (a pasted text may be megabytes: it is
    // never copied). A new buffer in the field is a new search text.
    std::shared_ptr<const std::string> search_text;
    bool match_case = false;
    bool regex = false;
    std::optional<std::uint64_t> version;  // the input generation; none: never started
    std::vector<MatchRange> ranges;        // at most 1,000, in text order
    bool complete = false;                 // no further matches to find (or the list is full);
                                           // until then the counter shows that it is searching
    bool full = false;                     // the list stopped at its 1,000 matches
    // A limit of the engine ended the search: the pattern counts as one
    // without matches, and this is the engine's message.
    std::optional<std::string> failure;
    // The regular expression compiled with these options, once `compiled`
    // (none when it does not compile): an edit of the input starts the list
    // afresh without compiling again, which a long pattern would pay on every
    // keystroke. A literal is not kept: it is a copy of the search text (its
    // case folded), which may be megabytes, made again on the search thread
    // at no more cost than the search's own pass.
    std::shared_ptr<const core::Regex> pattern;
    bool compiled = false;
    std::shared_ptr<SearchRun> run;
    // The document was typed into while the search ran: the input
    // generation the list last saw, and when. The search starts again once
    // the typing pauses.
    std::optional<std::chrono::steady_clock::time_point> typing_at;
    std::uint64_t typing_generation = 0;
};

// What the search bar asks of the editor: select bytes start..end of the
// input and scroll to them, taking keyboard focus only when `focus` is set
// (typing into the search field must keep its focus, or the next key would
// overwrite the selected match). The read-only view of a large text scrolls
// to them and marks them.
struct EditorSelection {
    std::size_t start = 0;
    std::size_t end = 0;
    bool focus = false;
    bool operator==(const EditorSelection&) const = default;
};

// The match to select once the growing list holds it: an index (taken
// modulo the count once the list is complete), or the last match.
struct WantedMatch {
    std::size_t index = 0;
    bool last = false;
    bool focus = false;
    bool operator==(const WantedMatch&) const = default;
};

// A change to make in the input: bytes [pos, pos + len) become `inserted`;
// or, when `whole` is set, the whole text becomes `whole` (a replace-all
// built in one piece), of which [pos, pos + len) of the old text is the
// stretch that changed.
struct TextSplice {
    std::size_t pos = 0;
    std::size_t len = 0;
    std::string inserted;
    std::shared_ptr<const std::string> whole = {};
    bool operator==(const TextSplice&) const = default;
};

// The search bar's fields of one tab.
struct SearchState {
    // Shared with the match list and the search thread, never copied.
    CowText search_text;
    std::string replace_text;
    std::size_t current_match = 0;
    bool open = false;
    bool replace_mode = false;
    bool match_case = false;
    bool regex = false;
    SearchMatches matches;
    std::optional<WantedMatch> wanted;
    // Handed to the editor at its next frame, then dropped.
    std::optional<EditorSelection> pending_selection;
    // The find and replace commands put the keyboard into the search field
    // (taken by the bar at its next frame).
    bool focus_search = false;
    // A replace-all running over frames.
    std::shared_ptr<ReplaceRun> replacing;
};

}  // namespace tl::app
