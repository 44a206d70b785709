// The search bar's logic: the match list growing over frames, the current
// match, and what its fields and buttons do. The bar draws; these run
// without a window.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "tl/app/search/search.hpp"

namespace tl::app {

class AppState;
class SearchWorker;
struct Tab;

// The counter shows at most this many matches; replace all has no limit.
inline constexpr std::size_t kMaxListedMatches = 1000;
// How long a frame waits for the search thread: long enough that a search
// of a normal text shows its matches in the frame it was typed in, short
// enough that typing into the search field over 64 MiB keeps every frame
// short.
inline constexpr std::chrono::milliseconds kSearchSlice{6};  // SearchWorker::frame_wait

struct SearchFrame {
    bool busy = false;               // the list or a replace-all has more to do
    std::optional<TextSplice> edit;  // a replace-all finished: the edit for the editor
};

// Once per frame while the bar is shown: advance_match_list on the
// application's search thread, then a replace-all under way: its edit once
// the search thread has built it.
SearchFrame advance_search(AppState& app, Tab& tab, std::chrono::nanoseconds slice = kSearchSlice);

// How long typing into the document must pause before its search starts
// again. The search reads the very buffer the tab holds, so an edit while it
// runs copies the whole input first (copy on write); a search restarted at
// every key made every key of a burst pay that copy. Until the pause, the
// list is empty and still searching, never the old text's matches.
inline constexpr std::chrono::milliseconds kSearchEditPause{200};

// The match list's part of a frame: when the search text, match case, regex
// or the input changed, the search under way is cancelled and a new one
// handed to `worker` (on an immutable share of the input, not a copy); then
// the frame waits up to `slice` for it and takes the matches found so far
// (at most 1,000). Selects a wanted match once the list holds it and clamps
// the current match to a finished list. True while the list is not
// complete. Given `now`, an edit of the input alone starts the search again
// only once the edits have paused for kSearchEditPause.
bool advance_match_list(SearchWorker& worker, Tab& tab, std::chrono::nanoseconds slice = kSearchSlice,
                        std::optional<std::chrono::steady_clock::time_point> now = std::nullopt);

// The search text or an option changed: current match 0 and, once the new
// list has it, the first match is selected in the editor without taking
// keyboard focus.
void search_fields_changed(Tab& tab);
// Previous / next: one step back or on, wrapping around (past the end of a
// list that is still growing, the step waits for the next match); the match
// is selected, and the editor takes keyboard focus when `focus_editor`.
void previous_match(Tab& tab, bool focus_editor = true);
void next_match(Tab& tab, bool focus_editor = true);

// Replaces the current match by the replacement text, taken literally, and
// keeps the index, so it next designates the match after the replaced one
// (selected once found). A normal text that stays normal comes back as the
// edit for the editor to make (one undo step there); any other is made anew
// whole on the search thread (a copy of 60 MB does not fit in a frame) and
// set by advance_search when done. Refused with an error toast when the
// text would grow past 64 MiB, and while a replacement is being made.
std::optional<TextSplice> replace_current_match(AppState& app, Tab& tab);
// Replaces every match of the whole input (no 1,000 limit), literally: the
// matches the list shows, and when the list is not the whole of them, those
// of the same search over the whole input. A normal text that stays normal
// and whose whole list is known is done at once; otherwise the search
// thread builds the new text (with its line starts when it is large) and
// advance_search hands it over: a normal text as a whole-text edit for the
// editor (TextSplice::whole, one undo step that keeps the old text shared),
// any other set as the tab's input. Either every match is replaced or
// nothing: a limit of the engine keeps the text and says so in an error
// toast, and a text growing past 64 MiB is refused as soon as it does. A
// new text made from an input edited meanwhile is dropped, with an error
// toast; a closed tab cancels it.
std::optional<TextSplice> replace_all_matches(AppState& app, Tab& tab);
bool replace_all_running(const Tab& tab);

// Makes an edit in the tab's input where no editor makes it (the editor does
// it itself, with its undo step) and schedules validation.
void apply_text_splice(AppState& app, Tab& tab, const TextSplice& splice);

// A byte range of a text as character positions (Unicode scalar values
// before each end): what an editor counting characters selects.
struct CharRange {
    std::size_t start = 0;
    std::size_t end = 0;
    bool operator==(const CharRange&) const = default;
};
CharRange char_range(std::string_view text, std::size_t start, std::size_t end);

}  // namespace tl::app
