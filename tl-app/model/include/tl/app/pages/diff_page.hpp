// The logic of the diff page: the compare, the texts of the list, the detail
// and the copy, and the clicks of its toolbar.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "tl/app/app/app_state.hpp"
#include "tl/core/value.hpp"

namespace tl::app {

// Characters of a path in the list and the detail: ImGui lays out every
// byte of a text it draws, so a path through long keys is cut.
inline constexpr std::size_t kDiffPathChars = 2000;

// Compares the tab's input (`left`) with the state's right text. Success
// lists the differences and selects the first; failure empties them and
// records the error (a parse error, or the diff's bound). Either way the
// state counts as compared.
bool run_diff(DiffPageState& state, std::string_view left);

// "add", "remove" or "modify": the kind in the copied text.
std::string_view diff_kind_word(core::DiffKind kind);
// The catalogue key of the kind's label in the list.
std::string_view diff_kind_label_key(core::DiffKind kind);

// The path as the list and the detail show it: "$" for the root, a long path
// cut with "…".
std::string diff_path_display(const core::DiffEntry& entry);
// A list row: the kind's translated label, " · ", the displayed path.
std::string diff_row_text(std::string_view kind_label, const core::DiffEntry& entry);
// A value in the detail: its compact JSON text, cut after 120 characters
// with "…".
std::string diff_value_preview(const core::JsonValue& value);
// What the copy button puts on the clipboard: the kind's word, " · " and the
// whole path (empty for the root), then "\n- " and the whole compact value
// before, "\n+ " and the whole value after, where present.
std::string diff_copy_text(const core::DiffEntry& entry);

// "desktop.diff.position" with the selected difference counted from 1, or
// empty without differences.
std::string diff_position_text(const AppState& app, const DiffPageState& state);

// The toolbar buttons clicked in one frame.
struct DiffClicks {
    bool compare = false;
    bool previous = false;
    bool next = false;
    bool copy = false;
};
// Acts on them in the order compare, previous, next, copy; failures and
// copies become toasts.
void run_diff_clicks(AppState& app, Tab& tab, DiffClicks clicks);

}  // namespace tl::app
