#include "pages/editor_pane/code_editor_slot.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <string>

#include "tl/app/search_actions.hpp"
#include "widgets/text_field.hpp"

namespace tl::app::pages {

CodeEditorResult draw_code_editor(widgets::UiContext& ui, const CodeEditorInput& input) {
    CodeEditorResult result;
    if (input.text == nullptr) return result;
    const std::string id = "tl-editor-" + std::to_string(input.tab_id);
    if (input.selection && input.selection->focus) ImGui::SetKeyboardFocusHere();
    widgets::FieldOptions options;
    options.monospace = true;
    const float row = ImGui::GetTextLineHeight();
    options.rows = std::max(8.0f, (ImGui::GetContentRegionAvail().y - ImGui::GetStyle().FramePadding.y * 2) / row);
    result.changed = widgets::multi_line_field(ui, id, *input.text, options).changed;

    // The toolkit's field keeps its caret only while it is active, and a
    // focus request takes effect at the next frame: a selection reaches it
    // when the field already has focus, or one frame after asking for it.
    if (input.selection) {
        ImGui::PushID(id.data(), id.data() + id.size());
        const ImGuiID field = ImGui::GetID("##field");
        ImGui::PopID();
        if (ImGuiInputTextState* state = ImGui::GetInputTextState(field)) {
            // Its caret counts characters (every one a single unit there).
            const CharRange chars = char_range(*input.text, input.selection->start, input.selection->end);
            state->Stb.select_start = static_cast<int>(chars.start);
            state->Stb.select_end = static_cast<int>(chars.end);
            state->Stb.cursor = static_cast<int>(chars.end);
            state->CursorFollow = true;
        } else if (input.selection->focus) {
            result.retry = EditorSelection{input.selection->start, input.selection->end, false};
        }
    }
    return result;
}

}  // namespace tl::app::pages
