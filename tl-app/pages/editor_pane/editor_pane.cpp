#include "pages/editor_pane/editor_pane.hpp"

#include <imgui.h>

#include <algorithm>
#include <optional>
#include <utility>

#include "pages/editor_pane/code_editor_slot.hpp"
#include "pages/editor_pane/search_bar.hpp"
#include "theme/theme.hpp"
#include "tl/app/lib/byte_size.hpp"
#include "widgets/large_text_view.hpp"
#include "widgets/layout.hpp"
#include "widgets/text_field.hpp"

namespace tl::app::pages {

namespace {

std::optional<std::size_t> error_line(const Tab& tab) {
    if (!tab.parse_error) return std::nullopt;
    return tab.parse_error->line;
}

// The current match, marked in the read-only view of a large text while
// the search bar is open.
std::optional<widgets::TextMark> current_match_mark(const Tab& tab) {
    const SearchState& search = tab.search;
    const auto& ranges = search.matches.ranges;
    if (!search.open || ranges.empty()) return std::nullopt;
    const MatchRange& match = ranges[std::min(search.current_match, ranges.size() - 1)];
    return widgets::TextMark{match.start, match.end};
}

}  // namespace

void editor_ui(AppState& app, Tab& tab, widgets::UiContext& ui) {
    if (tab.search.open) search_bar_ui(app, tab, ui);
    // The editor (or the large view) takes a selection at its next draw; an
    // oversized text has nothing to select.
    std::optional<EditorSelection> selection = std::exchange(tab.search.pending_selection, std::nullopt);

    switch (tab.size_mode) {
        case TextSizeMode::Oversized: {
            const std::int64_t size = byte_count(tab.oversized_size.value_or(0));
            widgets::label_colored(app.texts.tr("desktop.editor.oversized", {{"size", format_byte_size(size)}}),
                                   theme::color_u32(theme::palette::error));
            break;
        }
        case TextSizeMode::Large: {
            widgets::label_styled(app.texts.tr("desktop.editor.readOnly"), theme::TextStyle::Small);
            ImGui::SameLine();
            widgets::label_styled(app.texts.tr("desktop.editor.virtualized"), theme::TextStyle::Small);
            widgets::LargeText text;
            text.text = tab.input.view();
            text.lines = &tab.input_lines;
            text.version = tab.generation;
            text.error_line = error_line(tab);
            text.mark = current_match_mark(tab);
            text.reveal_mark = selection.has_value();
            widgets::large_text_view("tl-input-text", tab.id, text);
            break;
        }
        case TextSizeMode::Normal: {
            CodeEditorInput input;
            input.tab_id = tab.id;
            input.text_version = tab.text_epoch;
            input.error_line = error_line(tab);
            input.selection = selection;
            // The editor asks for the bytes only when it edits them: while a
            // job or the search still reads the text, that edit copies it
            // first, so the reader never sees it change.
            input.text = &tab.input;
            const CodeEditorResult edited = draw_code_editor(ui, input);
            if (edited.refused) app.refuse_oversized_edit();
            if (edited.changed) {
                app.input_edited(tab);
                // A paste took it past the large threshold: the read-only view
                // shows it from the next frame, and the editor lets go of its
                // copy of the old text (undo) and its caches.
                if (tab.size_mode != TextSizeMode::Normal) ui.fields.store().forget(code_editor_id(tab.id));
            }
            break;
        }
    }
}

}  // namespace tl::app::pages
