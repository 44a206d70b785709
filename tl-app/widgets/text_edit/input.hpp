// What the user does to a focused text widget: key presses and characters
// from the store in the order they came, the mouse over the rows; every
// edit goes through replace_text and the undo history.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "widgets/text_edit/frame.hpp"

namespace tl::app::widgets {

struct InputOutcome {
    bool changed = false;
    int submits = 0;       // Enter in a single line
    int back_submits = 0;  // Shift+Enter in a single line
    bool release_focus = false;
    bool refused = false;  // a paste that would pass the text's size limit
};

// A click, drag, Shift+click or double click in the rows (`rows`: this
// frame's visible rows; empty for a single line).
void handle_mouse(EditFrame& f, std::vector<VisibleRow>& rows, bool clicked, InputOutcome& out);

// A paste the widget asked for, now arrived: it takes the place of the
// selection as one undo step (a single line gets blanks for line breaks),
// or is refused when it is too large. A large paste that replaces the whole
// text takes over the paste's own bytes instead of copying them.
void apply_paste(EditFrame& f, PastedText& pasted, InputOutcome& out);

// This frame's key presses and typed characters, applied in order (Escape
// ends them: the field lets go of the keyboard).
void handle_keys(EditFrame& f, std::span<const TextInput> input, InputOutcome& out);

}  // namespace tl::app::widgets
