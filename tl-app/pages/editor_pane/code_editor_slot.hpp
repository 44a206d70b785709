// The code editor of a normal-size input: our text widget in code mode (JSON
// colours, line-number gutter, a caret, selection, undo and scroll per tab).
// Everything it needs comes in as plain data, and what it did goes back as
// plain data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "tl/app/app/app_state.hpp"
#include "tl/app/search/search.hpp"
#include "widgets/ui_context.hpp"

namespace tl::app::pages {

struct CodeEditorInput {
    // Identity of the editor's caret, selection, undo and scroll: one per tab.
    std::uint64_t tab_id = 0;
    // The tab's input, edited in place (its bytes are asked for only when
    // an edit comes: a job or a search may share them).
    TabText* text = nullptr;
    // Raised whenever the text was replaced by other means than this editor
    // (a file opened, a replacement): the editor then starts afresh.
    std::uint64_t text_version = 0;
    // The line (from 1) of the tab's parse error, shown in the error colour.
    std::optional<std::size_t> error_line;
    // The search bar's request: select these bytes and scroll to them, taking
    // keyboard focus only when it says so.
    std::optional<EditorSelection> selection;
};

struct CodeEditorResult {
    bool changed = false;  // the text was edited in this frame
    bool refused = false;  // a paste would have taken the text past what a tab keeps
};

// The widget id of a tab's code editor.
unsigned int code_editor_id(std::uint64_t tab_id);

// Draws the editor filling the available space.
CodeEditorResult draw_code_editor(widgets::UiContext& ui, const CodeEditorInput& input);

// Makes an edit of the search bar in a normal tab's editor, as one step of
// its undo (a whole new text without copying it or the old one), and
// schedules validation.
void edit_in_code_editor(AppState& app, Tab& tab, widgets::UiContext& ui, const TextSplice& splice);

}  // namespace tl::app::pages
