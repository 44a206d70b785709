#include "widgets/text_field.hpp"

#include <imgui.h>
#include <imgui_stdlib.h>

namespace tl::app::widgets {

// Interim forms over the toolkit's own text field, replaced by our text
// widget (the toolkit's field rewrites characters above U+FFFF).
FieldResult single_line_field(UiContext&, std::string_view id, std::string& text, const FieldOptions& options) {
    ImGui::PushID(id.data(), id.data() + id.size());
    ImGui::SetNextItemWidth(options.width > 0 ? options.width : -1.0f);
    std::string hint(options.hint);
    FieldResult result;
    ImGuiInputTextFlags flags = ImGuiInputTextFlags_EnterReturnsTrue;
    if (options.read_only) flags |= ImGuiInputTextFlags_ReadOnly;
    const std::string before = text;
    result.submitted = ImGui::InputTextWithHint("##field", hint.c_str(), &text, flags);
    result.changed = text != before;
    ImGui::PopID();
    return result;
}

FieldResult multi_line_field(UiContext&, std::string_view id, std::string& text, const FieldOptions& options) {
    ImGui::PushID(id.data(), id.data() + id.size());
    const float width = options.width > 0 ? options.width : -1.0f;
    const float height = ImGui::GetTextLineHeight() * options.rows + ImGui::GetStyle().FramePadding.y * 2;
    FieldResult result;
    ImGuiInputTextFlags flags = options.read_only ? ImGuiInputTextFlags_ReadOnly : 0;
    result.changed = ImGui::InputTextMultiline("##field", &text, ImVec2(width, height), flags);
    ImGui::PopID();
    return result;
}

}  // namespace tl::app::widgets
