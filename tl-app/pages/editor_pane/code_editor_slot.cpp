/*
 * Links a tab to the text-edit widget in the UI's shared store, keyed by an id derived from the
 * tab id, so that its state lasts across frames. Drawing applies any requested selection first and
 * then reports the widget's outcome. A search-bar splice goes into the same widget as one undo
 * step, and then the app is told that the input changed.
 */
#include "pages/editor_pane/code_editor_slot.hpp"

#include "theme/fonts.hpp"
#include "widgets/text_edit/text_edit.hpp"
#include "widgets/text_field.hpp"

namespace tl::app::pages {

unsigned int code_editor_id(std::uint64_t tab_id) { return widgets::text_edit_id("tl-editor", tab_id); }

CodeEditorResult draw_code_editor(widgets::UiContext& ui, const CodeEditorInput& input) {
    CodeEditorResult result;
    if (input.text == nullptr) return result;
    widgets::TextEditStore& store = ui.fields.store();
    const ImGuiID id = code_editor_id(input.tab_id);
    // The selection is set before text_edit runs, so this frame's draw already shows it.
    if (input.selection) {
        widgets::select_range(store, id, input.selection->start, input.selection->end);
        if (input.selection->focus) widgets::focus(store, id);
    }
    widgets::TextEditOptions options;
    options.mode = widgets::TextEditMode::Code;
    options.font = theme::text_font(theme::TextStyle::Monospace);
    // With no parse error the widget gets 0. That line number never occurs, since lines count from
    // 1.
    options.error_line = input.error_line.value_or(0);
    options.colors = widgets::themed_text_edit_colors();
    options.json = widgets::themed_json_colors();
    options.max_bytes = kMaxStoredTextBytes;
    const widgets::TextEditResult edited = widgets::text_edit(store, id, *input.text, input.text_version, options);
    result.changed = edited.changed;
    result.refused = edited.refused;
    return result;
}

void edit_in_code_editor(AppState& app, Tab& tab, widgets::UiContext& ui, const TextSplice& splice) {
    if (splice.whole) {
        widgets::replace_whole(ui.fields.store(), code_editor_id(tab.id), tab.input, tab.text_epoch, splice.whole,
                               splice.pos, splice.len);
    } else {
        widgets::apply_edit(ui.fields.store(), code_editor_id(tab.id), tab.input, tab.text_epoch, splice.pos,
                            splice.len, splice.inserted);
    }
    app.input_edited(tab);
}

}  // namespace tl::app::pages
