#include "widgets/fitted_label.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <string>

#include "tl/app/lib/text_cut.hpp"
#include "widgets/layout.hpp"

namespace tl::app::widgets {

namespace {

// The text as laid out: itself, or past the label limit its cut copy in
// `storage`. Drawn every frame, and short texts (nearly all) are not copied.
std::string_view shown_text(std::string_view text, std::string& storage) {
    if (!cut_chars(text, kMaxLabelChars).cut) return text;
    storage = cut_chars_text(text, kMaxLabelChars);
    return storage;
}

}  // namespace

float fitted_text_width(std::string_view text, theme::TextStyle style) {
    ScopedTextStyle font(style);
    std::string storage;
    return text_width(shown_text(text, storage));
}

void label_fitted(std::string_view text, float width, theme::TextStyle style) {
    if (width <= 0) return;
    ScopedTextStyle font(style);
    std::string storage;
    const std::string_view shown = shown_text(text, storage);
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
