#include "widgets/strong_label.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <cfloat>

#include "theme/theme.hpp"

namespace tl::app::widgets {

void label_strong(std::string_view text, float size) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    if (window->SkipItems) return;
    ImFont* font = ImGui::GetFont();
    const float font_size = size > 0.0f ? size : ImGui::GetFontSize();
    const char* begin = text.data();
    const char* end = begin + text.size();
    // One framebuffer pixel, in points.
    const float scale = ImGui::GetIO().DisplayFramebufferScale.x;
    const float pixel = scale > 0.0f ? 1.0f / scale : 1.0f;
    ImVec2 text_size = font->CalcTextSizeA(font_size, FLT_MAX, 0.0f, begin, end);
    text_size.x += pixel;
    const ImVec2 pos(window->DC.CursorPos.x, window->DC.CursorPos.y + window->DC.CurrLineTextBaseOffset);
    const ImRect bb(pos, ImVec2(pos.x + text_size.x, pos.y + text_size.y));
    ImGui::ItemSize(text_size, 0.0f);
    if (!ImGui::ItemAdd(bb, 0)) return;
    const ImU32 color = theme::dark_style_in_use() ? IM_COL32(255, 255, 255, 255) : IM_COL32(0, 0, 0, 255);
    window->DrawList->AddText(font, font_size, pos, color, begin, end);
    window->DrawList->AddText(font, font_size, ImVec2(pos.x + pixel, pos.y), color, begin, end);
}

}  // namespace tl::app::widgets
