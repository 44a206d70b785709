#include "shell/shortcuts_window.hpp"

#include <imgui.h>

#include "tl/app/app/command_labels.hpp"
#include "widgets/layout.hpp"

namespace tl::app::shell {

void shortcuts_window_ui(const Texts& texts) { shortcut_rows_ui(texts); }

void shortcut_rows_ui(const Texts& texts) {
    // Cell padding on the outer edges too: the last column's cells would
    // otherwise end where the text's advance ends, and a glyph whose ink
    // reaches past it ("C", "S" at some sizes) is cut.
    constexpr ImGuiTableFlags flags =
        ImGuiTableFlags_RowBg | ImGuiTableFlags_SizingFixedFit | ImGuiTableFlags_PadOuterX;
    if (!ImGui::BeginTable("tl-shortcuts", 2, flags)) return;
    for (Command command : kCommands) {
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        widgets::label(texts.tr(command_label_key(command)));
        ImGui::TableNextColumn();
        widgets::label_styled(command_shortcut_text(command), theme::TextStyle::Monospace);
    }
    ImGui::EndTable();
}

}  // namespace tl::app::shell
