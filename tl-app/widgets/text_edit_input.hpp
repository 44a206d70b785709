// What the user does to a focused text widget: keys from ImGui's key state,
// characters from the store, the mouse over the rows; every edit goes
// through replace_text and the undo history.
#pragma once

#include <string>
#include <vector>

#include "widgets/text_edit_frame.hpp"

namespace tl::app::widgets {

struct InputOutcome {
    bool changed = false;
    bool submitted = false;
    bool release_focus = false;
};

// A click, drag, Shift+click or double click in the rows (`rows`: this
// frame's visible rows; empty for a single line).
void handle_mouse(EditFrame& f, std::vector<VisibleRow>& rows, bool clicked, InputOutcome& out);

// Keys and the characters typed in this frame.
void handle_keys(EditFrame& f, std::u32string_view typed, InputOutcome& out);

}  // namespace tl::app::widgets
