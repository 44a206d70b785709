#include "widgets/tooltip.hpp"

#include <imgui_internal.h>

#include <algorithm>
#include <string>

#include "tl/app/lib/text_cut.hpp"
#include "widgets/layout.hpp"
#include "widgets/text_wrap.hpp"

namespace tl::app::widgets {

namespace {

// Space between a tooltip and what it avoids.
constexpr float kTooltipGap = 4.0f;

// What a window remembers of a tooltip being waited for in this frame.
ImGuiID due_frame_key() { return ImHashStr("tl-tooltip-due-frame"); }
ImGuiID due_in_key() { return ImHashStr("tl-tooltip-due-in"); }

// The item's identity: its id, or for an item without one (a label) its
// place in the window.
ImGuiID last_item_key() {
    const ImGuiContext& g = *ImGui::GetCurrentContext();
    if (g.LastItemData.ID != 0) return g.LastItemData.ID;
    const ImRect rect = g.LastItemData.Rect;
    return ImHashData(&rect, sizeof rect, g.CurrentWindow->ID);
}

// Seconds the pointer has rested on the hovered last item: counted from
// the frame it arrived or last moved or pressed. Once the delay is reached
// the pointer may move on the item without starting the wait again. Kept
// in the window's own memory, per item.
float rested_on_last_item() {
    const ImGuiContext& g = *ImGui::GetCurrentContext();
    const ImGuiIO& io = g.IO;
    ImGuiStorage* storage = ImGui::GetStateStorage();
    const ImGuiID item = last_item_key();
    const ImGuiID frame_key = ImHashStr("tl-tooltip-frame", 0, item);
    const ImGuiID rest_key = ImHashStr("tl-tooltip-rest", 0, item);
    const int seen = storage->GetInt(frame_key, -2);
    float rest = storage->GetFloat(rest_key, 0.0f);
    if (seen == g.FrameCount) return rest;  // asked twice in one frame
    const bool moved = io.MouseDelta.x != 0.0f || io.MouseDelta.y != 0.0f;
    const bool pressed = ImGui::IsAnyMouseDown();
    if (seen != g.FrameCount - 1 || pressed || (moved && rest < kTooltipDelay)) {
        rest = 0.0f;
    } else {
        rest += io.DeltaTime;
    }
    storage->SetInt(frame_key, g.FrameCount);
    storage->SetFloat(rest_key, rest);
    return rest;
}

// Notes in the current window that a tooltip is due in `seconds`.
void note_waiting(float seconds) {
    const ImGuiContext& g = *ImGui::GetCurrentContext();
    ImGuiStorage* storage = ImGui::GetStateStorage();
    if (storage->GetInt(due_frame_key(), -1) == g.FrameCount) {
        seconds = std::min(seconds, storage->GetFloat(due_in_key(), seconds));
    }
    storage->SetInt(due_frame_key(), g.FrameCount);
    storage->SetFloat(due_in_key(), seconds);
}

// The part of the window a tooltip may cover.
ScreenRect tooltip_area() {
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    const ImVec2 pad = ImGui::GetStyle().DisplaySafeAreaPadding;
    return {ImVec2(viewport->Pos.x + pad.x, viewport->Pos.y + pad.y),
            ImVec2(viewport->Pos.x + viewport->Size.x - pad.x, viewport->Pos.y + viewport->Size.y - pad.y)};
}

void show(std::string_view text, TooltipSide side, const ScreenRect& avoid) {
    const ScreenRect area = tooltip_area();
    const ImVec2 pad = ImGui::GetStyle().WindowPadding;
    // Past the label limit the text is cut before it is laid out.
    const CutText head = cut_chars(text, kMaxLabelChars);
    std::string shown(head.head);
    if (head.cut) shown += kEllipsis;
    // Wrapped to the room beside the entry of a list, else to the window's
    // width: a long text breaks onto more lines rather than covering other
    // entries or running off the window.
    const float em = ImGui::GetFontSize();
    const float limit = tooltip_width_limit(avoid, area, side, kTooltipGap, em * 10.0f + pad.x * 2.0f);
    // (A pixel spare: the label's measure rounds each line's width up.)
    const float most = std::max(limit - pad.x * 2.0f - 1.0f, em * 4.0f);
    std::string lines;
    int count = 0;
    for (const TextLine& line : wrap_text_lines(*ImGui::GetFont(), ImGui::GetFontSize(), shown, most)) {
        if (count++ > 0) lines += '\n';
        // Blanks where a line breaks take no room.
        std::string_view kept = line.text;
        while (!kept.empty() && (kept.back() == ' ' || kept.back() == '\t')) kept.remove_suffix(1);
        lines.append(kept);
    }
    // Measured as the label will lay it out: the tooltip's window takes
    // exactly this size, so its place keeps it beside the item.
    const ImVec2 extent = ImGui::CalcTextSize(lines.data(), lines.data() + lines.size());
    const ImVec2 size(extent.x + pad.x * 2.0f, std::max(extent.y, ImGui::GetFontSize()) + pad.y * 2.0f);
    ImGui::SetNextWindowPos(place_tooltip(avoid, size, area, side, kTooltipGap));
    ImGui::BeginTooltip();
    label(lines);
    ImGui::EndTooltip();
}

}  // namespace

void tooltip_for_last_item(std::string_view text, TooltipSide side) {
    if (text.empty() || !ImGui::IsItemHovered()) return;
    tooltip_for_last_item(text, side, ScreenRect{ImGui::GetItemRectMin(), ImGui::GetItemRectMax()});
}

void tooltip_for_last_item(std::string_view text, TooltipSide side, const ScreenRect& avoid) {
    if (text.empty() || !ImGui::IsItemHovered()) return;
    const float rest = rested_on_last_item();
    if (rest < kTooltipDelay) {
        note_waiting(kTooltipDelay - rest);
        return;
    }
    show(text, side, avoid);
}

std::optional<float> tooltip_due_in() {
    const ImGuiContext& g = *ImGui::GetCurrentContext();
    std::optional<float> due;
    for (const ImGuiWindow* window : g.Windows) {
        if (!window->WasActive && !window->Active) continue;
        if (window->StateStorage.GetInt(due_frame_key(), -1) != g.FrameCount) continue;
        const float in = window->StateStorage.GetFloat(due_in_key(), 0.0f);
        due = due ? std::min(*due, in) : in;
    }
    return due;
}

}  // namespace tl::app::widgets
