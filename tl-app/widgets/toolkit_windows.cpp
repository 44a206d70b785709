/*
 * Reaches into the toolkit's internal window and popup records for what its public calls do not
 * offer. Every function reads or changes the current context or current window, so each must run
 * inside a frame, and the current-window ones between that window's Begin and End.
 */
#include "widgets/toolkit_windows.hpp"

#include <imgui_internal.h>

#include <algorithm>
#include <string_view>

namespace tl::app::widgets {

ImVec2 content_extent(ImVec2 padding) {
    const ImGuiWindow* window = ImGui::GetCurrentWindow();
    // CursorMaxPos and Pos are both screen positions, so their difference is the extent measured
    // from the window's corner.
    return ImVec2(window->DC.CursorMaxPos.x - window->Pos.x + padding.x +
                      (window->ScrollbarY ? ImGui::GetStyle().ScrollbarSize : 0.0f),
                  window->DC.CursorMaxPos.y - window->Pos.y + padding.y);
}

std::vector<WindowPlace> shown_windows(const std::vector<std::string>& names) {
    std::vector<WindowPlace> places;
    for (const ImGuiWindow* w : ImGui::GetCurrentContext()->Windows) {
        // Window names are compared as whole strings against each entry of `names`.
        const bool named = std::find(names.begin(), names.end(), std::string_view(w->Name)) != names.end();
        if (named && (w->Active || w->WasActive) && !w->Hidden) places.push_back({w->Pos, w->Size});
    }
    return places;
}

bool current_window_hidden() { return ImGui::GetCurrentWindow()->Hidden; }

void hide_current_window() { ImGui::GetCurrentWindow()->Hidden = true; }

bool a_window_waits_for_a_frame() {
    for (const ImGuiWindow* window : ImGui::GetCurrentContext()->Windows) {
        if (window->Active && (window->HiddenFramesCanSkipItems > 0 || window->HiddenFramesCannotSkipItems > 0)) {
            return true;
        }
    }
    return false;
}

void close_innermost_popup() {
    ImGuiContext& g = *ImGui::GetCurrentContext();
    // Closes the top popup only, asking the toolkit to give focus back to the window under it.
    if (g.OpenPopupStack.Size > 0) ImGui::ClosePopupToLevel(g.OpenPopupStack.Size - 1, true);
}

// A negative y leaves the vertical scroll as it is.
void set_next_window_scroll_x(float x) { ImGui::SetNextWindowScroll(ImVec2(x, -1.0f)); }

}  // namespace tl::app::widgets
