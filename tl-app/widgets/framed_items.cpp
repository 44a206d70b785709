#include "widgets/framed_items.hpp"

#include <imgui_internal.h>

#include "theme/palette.hpp"
#include "theme/theme.hpp"
#include "widgets/pixel_strokes.hpp"

namespace tl::app::widgets {

namespace {

void stroke(ImDrawList* draw, const ImRect& rect, bool selected, float rounding) {
    const ImU32 color = theme::color_u32(selected ? theme::palette::selection_stroke : theme::palette::accent);
    pixel_frame(draw, rect.Min, rect.Max, color, rounding);
}

void frame_item(const ImRect& rect, bool selected, float rounding, bool open = false) {
    const bool hot = open || ImGui::IsItemHovered() || ImGui::IsItemActive();
    if (!selected && !hot) return;
    stroke(ImGui::GetWindowDrawList(), rect, selected, rounding);
}

ImRect last_item_rect() { return ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax()); }

}  // namespace

void frame_last_item(bool selected) {
    if (!ImGui::IsItemVisible()) return;
    frame_item(last_item_rect(), selected, ImGui::GetStyle().FrameRounding);
}

bool button(const char* label, ImVec2 size) {
    const bool clicked = ImGui::Button(label, size);
    frame_last_item();
    return clicked;
}

void menu_button(const char* label, const char* popup_id) {
    if (ImGui::Button(label)) ImGui::OpenPopup(popup_id);
    if (ImGui::IsItemVisible()) {
        frame_item(last_item_rect(), false, ImGui::GetStyle().FrameRounding, ImGui::IsPopupOpen(popup_id));
    }
}

bool small_button(const char* label) {
    const bool clicked = ImGui::SmallButton(label);
    frame_last_item();
    return clicked;
}

bool selectable(const char* label, bool selected, ImGuiSelectableFlags flags, ImVec2 size) {
    // A selected item keeps its fill under the pointer and while pressed.
    const int pushed = selected ? 2 : 0;
    if (selected) {
        const ImVec4 fill = ImGui::GetStyleColorVec4(ImGuiCol_Header);
        ImGui::PushStyleColor(ImGuiCol_HeaderHovered, fill);
        ImGui::PushStyleColor(ImGuiCol_HeaderActive, fill);
    }
    const bool clicked = ImGui::Selectable(label, selected, flags, size);
    ImGui::PopStyleColor(pushed);
    if (ImGui::IsItemVisible()) frame_item(last_item_rect(), selected, 0.0f);
    return clicked;
}

bool checkbox(const char* label, bool* value) {
    const bool changed = ImGui::Checkbox(label, value);
    if (ImGui::IsItemVisible()) {
        // Only the box has a frame; the label beside it has none.
        const float side = ImGui::GetFrameHeight();
        const ImVec2 min = ImGui::GetItemRectMin();
        frame_item(ImRect(min, ImVec2(min.x + side, min.y + side)), false, ImGui::GetStyle().FrameRounding);
    }
    return changed;
}

bool begin_combo(const char* label, const char* preview, ImGuiComboFlags flags) {
    // The face's rectangle as the toolkit will place it; once the popup is
    // open the last item is the popup's, not the face.
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    ImDrawList* draw = window->DrawList;
    const float width = (flags & ImGuiComboFlags_NoPreview) ? ImGui::GetFrameHeight() : ImGui::CalcItemWidth();
    const ImRect face(window->DC.CursorPos,
                      ImVec2(window->DC.CursorPos.x + width, window->DC.CursorPos.y + ImGui::GetFrameHeight()));
    if ((flags & ImGuiComboFlags_HeightMask_) == 0) flags |= ImGuiComboFlags_HeightLargest;
    const bool open = ImGui::BeginCombo(label, preview, flags);
    if (open) {
        stroke(draw, face, false, ImGui::GetStyle().FrameRounding);
    } else {
        frame_last_item();
    }
    return open;
}

void end_combo() { ImGui::EndCombo(); }

}  // namespace tl::app::widgets
