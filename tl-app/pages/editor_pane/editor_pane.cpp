#include "pages/editor_pane/editor_pane.hpp"

#include <imgui.h>

#include <utility>

#include "pages/editor_pane/code_editor_slot.hpp"
#include "pages/editor_pane/search_bar.hpp"
#include "theme/theme.hpp"
#include "tl/app/byte_size.hpp"
#include "widgets/large_text_view.hpp"
#include "widgets/layout.hpp"

namespace tl::app::pages {

namespace {

std::optional<std::size_t> error_line(const Tab& tab) {
    if (!tab.parse_error) return std::nullopt;
    return tab.parse_error->line;
}

}  // namespace

void editor_ui(AppState& app, Tab& tab, widgets::UiContext& ui) {
    if (tab.search.open) search_bar_ui(app, tab, ui);
    // The editor takes a selection at its next draw; in the other size
    // classes there is nothing to select.
    std::optional<EditorSelection> selection = std::exchange(tab.search.pending_selection, std::nullopt);

    switch (tab.size_mode) {
        case TextSizeMode::Oversized: {
            const std::int64_t size = byte_count(tab.oversized_size.value_or(0));
            widgets::label_colored(app.tr("desktop.editor.oversized", {{"size", format_byte_size(size)}}),
                                   theme::color_u32(theme::palette::error));
            break;
        }
        case TextSizeMode::Large: {
            widgets::label_styled(app.tr("desktop.editor.readOnly"), theme::TextStyle::Small);
            ImGui::SameLine();
            widgets::label_styled(app.tr("desktop.editor.virtualized"), theme::TextStyle::Small);
            widgets::large_text_view("tl-input-text", tab.id,
                                     widgets::LargeText{tab.input.view(), &tab.input_lines, tab.generation,
                                                        error_line(tab)});
            break;
        }
        case TextSizeMode::Normal: {
            CodeEditorInput input;
            input.tab_id = tab.id;
            input.text_version = tab.text_epoch;
            input.error_line = error_line(tab);
            input.selection = selection;
            // The bytes for an in-place edit: while a validation job still
            // reads the text (a few milliseconds of a normal-size text) this
            // copies it first, so the job never sees it change.
            input.text = &tab.input.edit();
            if (draw_code_editor(ui, input).changed) app.input_edited(tab);
            break;
        }
    }
}

}  // namespace tl::app::pages
