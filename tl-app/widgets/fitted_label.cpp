#include "widgets/fitted_label.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include "widgets/layout.hpp"

namespace tl::app::widgets {

void label_fitted(std::string_view text, float width, theme::TextStyle style) {
    if (width <= 0) return;
    ScopedTextStyle font(style);
    const char* begin = text.data();
    const char* end = begin + text.size();
    const ImVec2 size = ImGui::CalcTextSize(begin, end);
    if (size.x <= width) {
        label(text);
        return;
    }
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(width, size.y));
    const ImVec2 stop(at.x + width, at.y + size.y);
    ImGui::RenderTextEllipsis(ImGui::GetWindowDrawList(), at, stop, stop.x, stop.x, begin, end, &size);
    tooltip_for_last_item(text);
}

}  // namespace tl::app::widgets
