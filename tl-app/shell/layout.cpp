#include "shell/layout.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <string>

#include "pages/dispatch.hpp"
#include "shell/about_window.hpp"
#include "shell/settings_window.hpp"
#include "shell/shortcuts_window.hpp"
#include "shell/side_bar.hpp"
#include "shell/status_bar.hpp"
#include "shell/tab_strip.hpp"
#include "shell/top_bar.hpp"
#include "tl/app/status_bar.hpp"

namespace tl::app::shell {

namespace {

// Which edge of a panel faces the central area (gets the separator line).
enum class Edge { None, Top, Bottom, Right };

constexpr ImGuiWindowFlags kFixedWindow = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize |
                                          ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse |
                                          ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus;
constexpr ImGuiWindowFlags kNoScroll = ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse;
// The bars' frame: 8 points beside the content, 2 above and below.
const ImVec2 kBarPadding(8.0f, 2.0f);
constexpr float kTopBarSpace = 6.0f;
constexpr float kStatusBarSpace = 2.0f;

void draw_edge(ImGuiWindow* window, Edge edge) {
    if (edge == Edge::None) return;
    const ImVec2 min = window->Pos;
    const ImVec2 max(window->Pos.x + window->Size.x, window->Pos.y + window->Size.y);
    ImVec2 a, b;
    switch (edge) {
        case Edge::Top: a = ImVec2(min.x, min.y + 0.5f), b = ImVec2(max.x, min.y + 0.5f); break;
        case Edge::Bottom: a = ImVec2(min.x, max.y - 0.5f), b = ImVec2(max.x, max.y - 0.5f); break;
        case Edge::Right: a = ImVec2(max.x - 0.5f, min.y), b = ImVec2(max.x - 0.5f, max.y); break;
        case Edge::None: return;
    }
    window->DrawList->PushClipRect(min, max, false);
    window->DrawList->AddLine(a, b, ImGui::GetColorU32(ImGuiCol_Separator), 1.0f);
    window->DrawList->PopClipRect();
}

// A fixed, undecorated window on `rect`; returns the height its content took
// (frame padding included).
template <class Body>
float panel(const char* id, const Rect& rect, ImGuiWindowFlags flags, ImVec2 padding, Edge edge, Body&& body) {
    ImGui::SetNextWindowPos(ImVec2(rect.x, rect.y));
    ImGui::SetNextWindowSize(ImVec2(rect.width, rect.height));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, padding);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
    // A bar is as low as its content (the toolkit would make it 32 points).
    ImGui::PushStyleVar(ImGuiStyleVar_WindowMinSize, ImVec2(1.0f, 1.0f));
    const bool visible = ImGui::Begin(id, nullptr, flags);
    // Only the panel itself takes these; popups opened inside keep the style's.
    ImGui::PopStyleVar(4);
    float measured = 0.0f;
    if (visible) {
        body();
        ImGuiWindow* window = ImGui::GetCurrentWindow();
        measured = window->DC.CursorMaxPos.y - window->Pos.y + padding.y;
        draw_edge(window, edge);
    }
    ImGui::End();
    return measured;
}

// A floating window with a close control bound to `open`.
template <class Body>
void floating_window(const std::string& title, bool& open, ImGuiWindowFlags flags, int place, Body&& body) {
    // Each window's first place: near the middle, a little apart from the others.
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    const float offset = 28.0f * static_cast<float>(place - 1);
    ImGui::SetNextWindowPos(ImVec2(viewport->WorkPos.x + viewport->WorkSize.x * 0.5f + offset,
                                   viewport->WorkPos.y + viewport->WorkSize.y * 0.5f + offset),
                            ImGuiCond_FirstUseEver, ImVec2(0.5f, 0.5f));
    // The title names the window, so its remembered place belongs to the
    // title in the current language.
    bool local = open;
    if (ImGui::Begin(title.c_str(), &local, flags | ImGuiWindowFlags_NoCollapse)) body();
    ImGui::End();
    open = local;
}

// Escape closes the innermost open menu or drop-down, before anything is
// drawn (the toolkit does so only with keyboard navigation on).
void close_popup_on_escape() {
    ImGuiContext& g = *ImGui::GetCurrentContext();
    const int escape = ImGui::GetKeyIndex(ImGuiKey_Escape);
    if (g.OpenPopupStack.Size == 0 || escape < 0 || !ImGui::IsKeyPressed(escape, false)) return;
    ImGui::ClosePopupToLevel(g.OpenPopupStack.Size - 1, true);
}

}  // namespace

bool layout_ui(AppState& app, widgets::UiContext& ui, ShellState& state) {
    close_popup_on_escape();
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    // Read once, before any panel: a change made by the focus-mode button
    // while the status bar is drawn shows from the next frame.
    const float width = viewport->WorkSize.x;
    const bool focus = app.focus_mode;
    const ShellLayout layout =
        compute_shell_layout(viewport->WorkPos.x, viewport->WorkPos.y, width, viewport->WorkSize.y, state.measured, focus);

    // A bar that is not drawn keeps its last height for when it returns.
    BarHeights measured = state.measured;
    bool moved = false;
    auto keep = [&moved](float& slot, float used, float got) {
        slot = got;
        moved = moved || std::max(got, kMinBarHeight) != used;
    };
    if (layout.top_bar) {
        keep(measured.top_bar, layout.used.top_bar,
             panel(kTopBarWindow, *layout.top_bar, kFixedWindow | kNoScroll, kBarPadding, Edge::Bottom, [&] {
                 ImGui::Dummy(ImVec2(0.0f, kTopBarSpace));
                 top_bar_ui(app, ui, width);
                 ImGui::Dummy(ImVec2(0.0f, kTopBarSpace));
             }));
    }
    keep(measured.tab_strip, layout.used.tab_strip,
         panel(kTabStripWindow, layout.tab_strip, kFixedWindow | kNoScroll, kBarPadding, Edge::Bottom,
               [&] { tab_strip_ui(app, state.tabs); }));
    keep(measured.status_bar, layout.used.status_bar,
         panel(kStatusBarWindow, layout.status_bar, kFixedWindow | kNoScroll, kBarPadding, Edge::Top, [&] {
             const StatusSnapshot snapshot = status_snapshot(app);
             status_bar_ui(app, snapshot);
             ImGui::Dummy(ImVec2(0.0f, kStatusBarSpace));
         }));
    if (layout.side_bar) {
        // The panel itself is the side bar's vertical scroll area.
        panel(kSideBarWindow, *layout.side_bar, kFixedWindow, kBarPadding, Edge::Right, [&] { side_bar_ui(app); });
    }
    const ImVec2 margin(kCentralMargin, kCentralMargin);
    panel(kCentralWindow, layout.central, kFixedWindow | kNoScroll, margin, Edge::None,
          [&] { pages::active_page_ui(app, ui); });

    if (app.shortcuts_open) {
        floating_window(app.tr("desktop.commands.shortcuts"), app.shortcuts_open, 0, 0,
                        [&] { shortcuts_window_ui(app); });
    }
    if (app.settings_open) {
        floating_window(app.tr("desktop.settings.title"), app.settings_open,
                        ImGuiWindowFlags_NoResize | ImGuiWindowFlags_AlwaysAutoResize, 1, [&] { settings_window_ui(app); });
    }
    if (app.about_open) {
        ImGui::SetNextWindowSize(ImVec2(520.0f, 440.0f), ImGuiCond_FirstUseEver);
        floating_window(app.tr("desktop.about.title"), app.about_open, 0, 2, [&] { about_window_ui(app); });
    }

    state.measured = measured;
    return moved;
}

}  // namespace tl::app::shell
