#include "widgets/menus.hpp"

#include <imgui_internal.h>

#include <algorithm>
#include <vector>

#include "tl/app/lib/text_cut.hpp"
#include "widgets/framed_items.hpp"
#include "widgets/glyph_wishes.hpp"
#include "widgets/text_field.hpp"
#include "widgets/tooltip.hpp"

namespace tl::app::widgets {

namespace {

// The part of the window a popup may cover.
ScreenRect popup_area() {
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    const ImVec2 pad = ImGui::GetStyle().DisplaySafeAreaPadding;
    return {ImVec2(viewport->Pos.x + pad.x, viewport->Pos.y + pad.y),
            ImVec2(viewport->Pos.x + viewport->Size.x - pad.x, viewport->Pos.y + viewport->Size.y - pad.y)};
}

// The current entry (-1: none), kept in the popup's own memory.
ImGuiID current_entry_key() { return ImGui::GetID("##tl-menu-current"); }

// The next enabled entry from `from` in direction `step` (+1, -1),
// wrapping; from none, the first (Down) or the last (Up). -1 when no entry
// is enabled.
int step_entry(std::span<const MenuEntry> entries, int from, int step) {
    const int n = static_cast<int>(entries.size());
    if (n == 0) return -1;
    int at = from < 0 || from >= n ? (step > 0 ? n - 1 : 0) : from;
    for (int i = 0; i < n; ++i) {
        at = (at + step + n) % n;
        if (entries[static_cast<std::size_t>(at)].enabled) return at;
    }
    return -1;
}

int edge_entry(std::span<const MenuEntry> entries, bool first) { return step_entry(entries, -1, first ? 1 : -1); }

// Applies this frame's key presses to the current entry; returns the entry
// chosen with Return. Escape closes the menu (when the toolkit's own key
// state missed a quick press).
std::optional<std::size_t> apply_keys(UiContext& ui, std::span<const MenuEntry> entries, int& current, bool& moved) {
    for (const TextInput& input : ui.fields.store().take_input()) {
        if (!input.is_key() || input.ctrl || input.alt) continue;
        switch (input.key) {
            // clang-format off
            case ImGuiKey_DownArrow: current = step_entry(entries, current, 1); moved = true; break;
            case ImGuiKey_UpArrow: current = step_entry(entries, current, -1); moved = true; break;
            case ImGuiKey_Home: current = edge_entry(entries, true); moved = true; break;
            case ImGuiKey_End: current = edge_entry(entries, false); moved = true; break;
            // clang-format on
            case ImGuiKey_Enter:
            case ImGuiKey_KeyPadEnter:
                if (current >= 0 && current < static_cast<int>(entries.size()) &&
                    entries[static_cast<std::size_t>(current)].enabled) {
                    return static_cast<std::size_t>(current);
                }
                break;
            case ImGuiKey_Escape: ImGui::CloseCurrentPopup(); return std::nullopt;
            default: break;
        }
    }
    return std::nullopt;
}

}  // namespace

float menu_width_limit() { return std::min(popup_area().width(), ImGui::GetFontSize() * 40.0f); }

bool begin_anchored_popup(ImGuiID popup_id, const ScreenRect& anchor) {
    if (!ImGui::IsPopupOpen(popup_id, ImGuiPopupFlags_None)) return false;
    const ImGuiStyle& style = ImGui::GetStyle();
    const ScreenRect area = popup_area();
    const float widest = std::max(menu_width_limit(), anchor.width());
    // The popup's size as it will fit its content (learnt from the frame
    // before; the toolkit keeps a new popup out of sight for the frame in
    // which it first measures it).
    char name[20];
    ImFormatString(name, IM_ARRAYSIZE(name), "##Popup_%08x", popup_id);
    ImVec2 size(anchor.width(), 0.0f);
    if (ImGuiWindow* window = ImGui::FindWindowByName(name)) size = ImGui::CalcWindowNextAutoFitSize(window);
    size.x = std::clamp(size.x, anchor.width(), widest);
    const PopupPlace place = place_menu(anchor, size, area);
    ImGui::SetNextWindowPos(place.pos);
    ImGui::SetNextWindowSizeConstraints(ImVec2(anchor.width(), 0.0f), ImVec2(widest, place.max_height));
    // Entries line up with the text of the face above them, with as much
    // room above the first and below the last as beside them.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(style.FramePadding.x, style.FramePadding.x));
    const bool open = ImGui::BeginPopupEx(popup_id, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoTitleBar |
                                                        ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove);
    ImGui::PopStyleVar();
    return open;
}

void end_menu() { ImGui::EndPopup(); }

std::optional<std::size_t> menu_entries(UiContext& ui, std::span<const MenuEntry> entries) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    const ImGuiStyle& style = ImGui::GetStyle();
    const ImGuiIO& io = ImGui::GetIO();
    ImGuiStorage* memory = ImGui::GetStateStorage();
    int current = memory->GetInt(current_entry_key(), -1);
    if (ImGui::IsWindowAppearing()) {
        current = -1;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].selected && entries[i].enabled) current = static_cast<int>(i);
        }
    }
    bool keyed = false;
    std::optional<std::size_t> chosen = apply_keys(ui, entries, current, keyed);

    // Texts as shown: past the label limit cut before they are measured,
    // then fitted to the widest the menu may be.
    std::vector<std::string> shown;
    shown.reserve(entries.size());
    float widest = 1.0f;
    for (const MenuEntry& entry : entries) {
        const CutText head = cut_chars(entry.text, kMaxLabelChars);
        shown.emplace_back(head.head);
        if (head.cut) shown.back() += kEllipsis;
        widest =
            std::max(widest, ImGui::CalcTextSize(shown.back().data(), shown.back().data() + shown.back().size()).x);
    }
    const float room =
        menu_width_limit() - window->WindowPadding.x * 2.0f - (window->ScrollbarY ? style.ScrollbarSize : 0.0f);
    const float width = std::max(std::min(widest, room), 1.0f);

    // Fills go under the texts: drawn once the pointer's entry is known.
    ImDrawList* draw = window->DrawList;
    draw->ChannelsSplit(2);
    draw->ChannelsSetCurrent(1);
    std::vector<ImRect> rects(entries.size());
    int hovered = -1;
    int held = -1;
    const ImU32 clear = 0;
    ImGui::PushStyleColor(ImGuiCol_Header, clear);
    ImGui::PushStyleColor(ImGuiCol_HeaderHovered, clear);
    ImGui::PushStyleColor(ImGuiCol_HeaderActive, clear);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const MenuEntry& entry = entries[i];
        ImGui::PushID(static_cast<int>(i));
        ImVec2 text_pos = window->DC.CursorPos;
        text_pos.y += window->DC.CurrLineTextBaseOffset;
        ImGuiSelectableFlags flags = ImGuiSelectableFlags_SpanAvailWidth;
        if (!entry.enabled) flags |= ImGuiSelectableFlags_Disabled;
        if (ImGui::Selectable("##tl-menu-entry", false, flags, ImVec2(width, 0.0f)) && entry.enabled) chosen = i;
        // The entry's box reaches into the menu's padding, where the menu
        // clips what is drawn: its fill and frame keep to the inner area so
        // that the frame shows on all four sides (also on an entry that is
        // scrolled half out of sight).
        const ImRect box(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
        rects[i] = box;
        rects[i].ClipWithFull(window->InnerClipRect);
        if (ImGui::IsItemHovered()) hovered = static_cast<int>(i);
        if (ImGui::IsItemActive()) held = static_cast<int>(i);
        if (keyed && static_cast<int>(i) == current) ImGui::ScrollToBringRectIntoView(window, box);
        if (ImGui::IsItemVisible()) {
            const std::string text = fit_text(shown[i], width, entry.cut);
            wish_missing_glyphs(text);
            const ImU32 color =
                entry.enabled ? item_text_color(entry.selected) : ImGui::GetColorU32(ImGuiCol_TextDisabled);
            draw->AddText(text_pos, color, text.data(), text.data() + text.size());
        }
        // Beside the menu, so that it covers none of the entries.
        tooltip_for_last_item(
            entry.tooltip, TooltipSide::Right,
            ScreenRect{window->Pos, ImVec2(window->Pos.x + window->Size.x, window->Pos.y + window->Size.y)});
        ImGui::PopID();
    }
    ImGui::PopStyleColor(3);

    // The pointer moving (or pressing) over the menu makes its entry current.
    const bool pointer = io.MouseDelta.x != 0.0f || io.MouseDelta.y != 0.0f || ImGui::IsMouseClicked(0);
    if (pointer && ImGui::IsWindowHovered()) current = hovered;
    memory->SetInt(current_entry_key(), current);

    draw->ChannelsSetCurrent(0);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const bool is_current = static_cast<int>(i) == current;
        if (!entries[i].selected && !is_current) continue;
        const ImGuiCol fill = entries[i].selected           ? ImGuiCol_Header
                              : held == static_cast<int>(i) ? ImGuiCol_HeaderActive
                                                            : ImGuiCol_HeaderHovered;
        draw->AddRectFilled(rects[i].Min, rects[i].Max, ImGui::GetColorU32(fill));
    }
    draw->ChannelsMerge();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].selected || static_cast<int>(i) == current) {
            frame_rect(rects[i].Min, rects[i].Max, entries[i].selected);
        }
    }
    if (chosen) ImGui::CloseCurrentPopup();
    return chosen;
}

}  // namespace tl::app::widgets
