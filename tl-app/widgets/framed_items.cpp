/*
 * Wraps the toolkit's buttons, selectables, checkboxes, menu buttons and drop-downs so that each
 * wrapper first puts the layout cursor on whole pixels, then adds a 1-pixel palette stroke. The
 * stroke is the selection stroke when the item is selected, else the accent while it is hovered,
 * held or has its menu open. Framing reads the toolkit's last item, so it has to run before
 * anything else becomes the last item. Menu buttons and combos pass their face rectangle to
 * begin_anchored_popup, and callers close them with end_menu or end_combo.
 */
#include "widgets/framed_items.hpp"

#include <imgui_internal.h>

#include <algorithm>

#include "theme/palette.hpp"
#include "theme/theme.hpp"
#include "widgets/menus.hpp"
#include "widgets/pixel_strokes.hpp"
#include "widgets/tooltip.hpp"

namespace tl::app::widgets {

namespace {

// Selected items get the selection stroke, all others the accent; the colour follows the theme in
// use through color_u32.
void stroke(ImDrawList* draw, const ImRect& rect, bool selected, float rounding) {
    const ImU32 color = theme::color_u32(selected ? theme::palette::selection_stroke : theme::palette::accent);
    pixel_frame(draw, rect.Min, rect.Max, color, rounding);
}

void frame_item(const ImRect& rect, bool selected, float rounding, bool open = false) {
    // open keeps a menu button framed while its popup is shown, even when the button is neither
    // hovered nor held.
    const bool hot = open || ImGui::IsItemHovered() || ImGui::IsItemActive();
    // An unselected item at rest gets no frame at all.
    if (!selected && !hot) return;
    stroke(ImGui::GetWindowDrawList(), rect, selected, rounding);
}

ImRect last_item_rect() { return ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax()); }

// The toolkit strokes a frame half a pixel inside the item's box: a box on
// whole pixels gives crisp edges, one on a fractional place (an item centred
// on a taller row) spreads each edge over two rows of pixels. Every framed
// item starts on a pixel corner; its size is whole already, the fonts'
// line heights being whole pixels.
void stand_on_pixels() {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    window->DC.CursorPos = ImVec2(pixel_round(window->DC.CursorPos.x), pixel_round(window->DC.CursorPos.y));
}

}  // namespace

void frame_last_item(bool selected) {
    // Items clipped out of view get no strokes.
    if (!ImGui::IsItemVisible()) return;
    frame_item(last_item_rect(), selected, ImGui::GetStyle().FrameRounding);
}

void frame_rect(ImVec2 min, ImVec2 max, bool selected) {
    // Always strokes, with square corners, whatever the pointer is doing.
    stroke(ImGui::GetWindowDrawList(), ImRect(min, max), selected, 0.0f);
}

bool button(const char* label, ImVec2 size) {
    stand_on_pixels();
    const bool clicked = ImGui::Button(label, size);
    frame_last_item();
    return clicked;
}

bool begin_menu_button(const char* label, const char* popup_id, std::string_view tooltip) {
    // The popup's ID comes from the current ID scope, so the same popup_id under different scopes
    // names different menus.
    const ImGuiID id = ImGui::GetID(popup_id);
    stand_on_pixels();
    if (ImGui::Button(label)) ImGui::OpenPopupEx(id);
    // The face is taken right after the button, while it is still the last item, and anchors the
    // popup.
    const ImRect face = last_item_rect();
    if (ImGui::IsItemVisible()) {
        frame_item(face, false, ImGui::GetStyle().FrameRounding, ImGui::IsPopupOpen(id, ImGuiPopupFlags_None));
    }
    // While the button is still the last item (the open menu begins a window).
    tooltip_for_last_item(tooltip);
    return begin_anchored_popup(id, ScreenRect{face.Min, face.Max});
}

bool small_button(const char* label) {
    stand_on_pixels();
    const bool clicked = ImGui::SmallButton(label);
    frame_last_item();
    return clicked;
}

ImU32 item_text_color(bool selected, ImU32 normal) {
    return selected ? theme::color_u32(theme::palette::selection_stroke) : normal;
}

ImU32 item_text_color(bool selected) { return item_text_color(selected, ImGui::GetColorU32(ImGuiCol_Text)); }

bool selectable(const char* label, bool selected, ImGuiSelectableFlags flags, ImVec2 size) {
    stand_on_pixels();
    // A selected item keeps its fill under the pointer and while pressed.
    const int pushed = selected ? 3 : 0;
    if (selected) {
        const ImVec4 fill = ImGui::GetStyleColorVec4(ImGuiCol_Header);
        ImGui::PushStyleColor(ImGuiCol_HeaderHovered, fill);
        ImGui::PushStyleColor(ImGuiCol_HeaderActive, fill);
        ImGui::PushStyleColor(ImGuiCol_Text, item_text_color(true));
    }
    const bool clicked = ImGui::Selectable(label, selected, flags, size);
    ImGui::PopStyleColor(pushed);
    // Selectables are framed with square corners, not FrameRounding.
    if (ImGui::IsItemVisible()) frame_item(last_item_rect(), selected, 0.0f);
    return clicked;
}

bool checkbox(const char* label, bool* value) {
    stand_on_pixels();
    const bool changed = ImGui::Checkbox(label, value);
    if (ImGui::IsItemVisible()) {
        // Only the box has a frame; the label beside it has none.
        const float side = ImGui::GetFrameHeight();
        const ImVec2 min = ImGui::GetItemRectMin();
        frame_item(ImRect(min, ImVec2(min.x + side, min.y + side)), false, ImGui::GetStyle().FrameRounding);
    }
    return changed;
}

bool begin_combo(const char* label, const char* preview) {
    // The toolkit's drop-down face; its popup is placed by our rule.
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    // Windows that skip items lay out nothing and report the combo closed.
    if (window->SkipItems) return false;
    stand_on_pixels();
    const ImGuiStyle& style = ImGui::GetStyle();
    const ImGuiID id = window->GetID(label);
    const float arrow = ImGui::GetFrameHeight();
    const ImVec2 label_size = ImGui::CalcTextSize(label, nullptr, true);
    const ImVec2 at = window->DC.CursorPos;
    // The face is the current item width wide, and as tall as the label text plus vertical padding
    // on both sides.
    const ImRect face(at, ImVec2(at.x + ImGui::CalcItemWidth(), at.y + label_size.y + style.FramePadding.y * 2.0f));
    const ImRect total(
        face.Min,
        ImVec2(face.Max.x + (label_size.x > 0.0f ? style.ItemInnerSpacing.x + label_size.x : 0.0f), face.Max.y));
    ImGui::ItemSize(total, style.FramePadding.y);
    // A clipped item ends here without drawing or opening anything.
    if (!ImGui::ItemAdd(total, id, &face)) return false;

    bool hovered = false;
    bool held = false;
    const bool pressed = ImGui::ButtonBehavior(face, id, &hovered, &held);
    // The popup ID is hashed from this combo's own ID, so each combo has its own popup.
    const ImGuiID popup_id = ImHashStr("##ComboPopup", 0, id);
    bool open = ImGui::IsPopupOpen(popup_id, ImGuiPopupFlags_None);
    if (pressed && !open) {
        ImGui::OpenPopupEx(popup_id, ImGuiPopupFlags_None);
        open = true;
    }

    ImDrawList* draw = window->DrawList;
    // The arrow column is one frame height wide at the right. value_x2 is clamped, so a 15 px face
    // with a 19 px arrow gives value_x2 = face.Min.x and no value area.
    const float value_x2 = std::max(face.Min.x, face.Max.x - arrow);
    draw->AddRectFilled(face.Min, ImVec2(value_x2, face.Max.y),
                        ImGui::GetColorU32(hovered ? ImGuiCol_FrameBgHovered : ImGuiCol_FrameBg), style.FrameRounding,
                        ImDrawFlags_RoundCornersLeft);
    draw->AddRectFilled(ImVec2(value_x2, face.Min.y), face.Max,
                        ImGui::GetColorU32(open || hovered ? ImGuiCol_ButtonHovered : ImGuiCol_Button),
                        style.FrameRounding,
                        face.GetWidth() <= arrow ? ImDrawFlags_RoundCornersAll : ImDrawFlags_RoundCornersRight);
    // The arrow is drawn only when it fits inside the face after the padding.
    if (value_x2 + arrow - style.FramePadding.x <= face.Max.x) {
        ImGui::RenderArrow(draw, ImVec2(value_x2 + style.FramePadding.y, face.Min.y + style.FramePadding.y),
                           ImGui::GetColorU32(ImGuiCol_Text), ImGuiDir_Down, 1.0f);
    }
    ImGui::RenderFrameBorder(face.Min, face.Max, style.FrameRounding);
    // A null or empty preview draws no text.
    if (preview != nullptr && preview[0] != '\0') {
        ImGui::RenderTextClipped(ImVec2(face.Min.x + style.FramePadding.x, face.Min.y + style.FramePadding.y),
                                 ImVec2(value_x2, face.Max.y), preview, nullptr, nullptr);
    }
    if (label_size.x > 0.0f) {
        ImGui::RenderText(ImVec2(face.Max.x + style.ItemInnerSpacing.x, face.Min.y + style.FramePadding.y), label);
    }
    // The combo face is never drawn as selected; open keeps it framed while its list shows.
    if (open || hovered || held) stroke(draw, face, false, style.FrameRounding);
    return begin_anchored_popup(popup_id, ScreenRect{face.Min, face.Max});
}

// The combo popup closes through the same call as menus.
void end_combo() { end_menu(); }

}  // namespace tl::app::widgets
