#include "widgets/fitted_label.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <string>

#include "tl/app/text_cut.hpp"
#include "widgets/layout.hpp"

namespace tl::app::widgets {

float fitted_text_width(std::string_view text, theme::TextStyle style) {
    ScopedTextStyle font(style);
    const std::string shown = cut_chars_text(text, kMaxLabelChars);
    return text_width(shown);
}

void label_fitted(std::string_view text, float width, theme::TextStyle style) {
    if (width <= 0) return;
    ScopedTextStyle font(style);
    const std::string shown = cut_chars_text(text, kMaxLabelChars);
    const char* begin = shown.data();
    const char* end = begin + shown.size();
    const ImVec2 size = ImGui::CalcTextSize(begin, end);
    if (size.x <= width) {
        label(shown);
        return;
    }
    // Placed as a label is: on the line's text baseline.
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    const ImVec2 at(window->DC.CursorPos.x, window->DC.CursorPos.y + window->DC.CurrLineTextBaseOffset);
    const ImRect bb(at, ImVec2(at.x + width, at.y + size.y));
    ImGui::ItemSize(bb.GetSize(), 0.0f);
    if (!ImGui::ItemAdd(bb, 0)) return;
    ImGui::RenderTextEllipsis(window->DrawList, bb.Min, bb.Max, bb.Max.x, bb.Max.x, begin, end, &size);
    tooltip_for_last_item(shown);
}

}  // namespace tl::app::widgets
