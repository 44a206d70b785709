/*
 * Shows the tab's input as a plain monospace multi-line field that fills the remaining height. An
 * oversized or large text gets only a notice, and editing is not offered. When the field reports a
 * change, the app is told that the input was edited.
 */
#include "pages/diff/left_editor.hpp"

#include <algorithm>
#include <string>

#include "theme/palette.hpp"
#include "theme/theme.hpp"
#include "tl/app/byte_size.hpp"
#include "widgets/layout.hpp"
#include "widgets/text_field.hpp"

namespace tl::app::pages::interim {

void left_editor(AppState& app, Tab& tab, widgets::UiContext& ui) {
    if (tab.size_mode == TextSizeMode::Oversized) {
        // A missing oversized size is shown as 0 bytes.
        const std::string size = format_byte_size(byte_count(tab.oversized_size.value_or(0)));
        widgets::label_colored(app.tr("desktop.editor.oversized", {{"size", size}}), theme::color_u32(theme::palette::error));
        return;
    }
    if (tab.input.size() > kLargeTextBytes) {
        widgets::label_weak(app.tr("desktop.editor.readOnly") + " \u00b7 " + format_byte_size(byte_count(tab.input.size())));
        return;
    }
    widgets::FieldOptions options;
    options.monospace = true;
    {
        // The monospace style is pushed only for this block, so that the line height below is
        // measured in the field's own font.
        widgets::ScopedTextStyle mono(theme::TextStyle::Monospace);
        // The rows are the available height divided by one line, less one, and never fewer than 1.
        // For example, 400 px over 16 px lines gives 24 rows.
        options.rows = std::max(1.0f, ImGui::GetContentRegionAvail().y / ImGui::GetTextLineHeight() - 1.0f);
    }
    if (widgets::multi_line_field(ui, "tl-left-editor-" + std::to_string(tab.id), tab.input.edit(), options).changed) {
        app.input_edited(tab);
    }
}

}  // namespace tl::app::pages::interim
