// The editor's search and replace.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tl::app {

// One match: bytes start..end of the searched text.
struct MatchRange {
    std::size_t start = 0;
    std::size_t end = 0;
    bool operator==(const MatchRange&) const = default;
};

// The match list of one search text, options and input version. Matching a
// 64 MiB text takes long enough that it must not run every frame: the list
// is kept until one of them changes.
struct SearchMatches {
    std::string search_text;
    bool match_case = false;
    bool regex = false;
    std::optional<std::uint64_t> version;  // the input generation; none: never computed
    std::vector<MatchRange> ranges;        // at most 1,000, in text order
};

// What the search bar asks of the code editor: select bytes start..end of
// the input and scroll to them, taking keyboard focus only when `focus` is
// set (typing into the search field must keep its focus, or the next key
// would overwrite the selected match).
struct EditorSelection {
    std::size_t start = 0;
    std::size_t end = 0;
    bool focus = false;
    bool operator==(const EditorSelection&) const = default;
};

// The search bar's fields of one tab.
struct SearchState {
    std::string search_text;
    std::string replace_text;
    std::size_t current_match = 0;
    bool open = false;
    bool replace_mode = false;
    bool match_case = false;
    bool regex = false;
    SearchMatches matches;
    // Handed to the code editor at its next frame, then dropped.
    std::optional<EditorSelection> pending_selection;
    // The find and replace commands put the keyboard into the search field
    // (taken by the bar at its next frame).
    bool focus_search = false;
};

}  // namespace tl::app
