// The code editor of a normal-size input, behind one function: everything it
// needs comes in as plain data, and what it did goes back as plain data.
// (Interim body: the toolkit's multi-line field until our own text widget,
// with its gutter, highlighting and per-tab caret and undo, takes this place.)
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "tl/app/search.hpp"
#include "widgets/ui_context.hpp"

namespace tl::app::pages {

struct CodeEditorInput {
    // Identity of the editor's caret, selection, undo and scroll: one per tab.
    std::uint64_t tab_id = 0;
    // The tab's input, edited in place.
    std::string* text = nullptr;
    // Lines of the text (at least 1), for the gutter and the editor's height.
    std::size_t line_count = 1;
    // The line (from 1) of the tab's parse error, shown in the error colour.
    std::optional<std::size_t> error_line;
    // The search bar's request: select these bytes and scroll to them, taking
    // keyboard focus only when it says so. Honoured in this frame.
    std::optional<EditorSelection> selection;
};

struct CodeEditorResult {
    bool changed = false;  // the text was edited in this frame
    // The selection could not be made in this frame (the editor takes focus
    // only from the next one): ask again then, without asking for focus.
    std::optional<EditorSelection> retry;
};

// Draws the editor filling the available space.
CodeEditorResult draw_code_editor(widgets::UiContext& ui, const CodeEditorInput& input);

}  // namespace tl::app::pages
