#include "shell/layout.hpp"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "pages/dispatch.hpp"
#include "shell/about_window.hpp"
#include "shell/settings_window.hpp"
#include "shell/shortcuts_window.hpp"
#include "shell/side_bar.hpp"
#include "shell/status_bar.hpp"
#include "shell/tab_strip.hpp"
#include "shell/top_bar.hpp"
#include "tl/app/shell/status_bar.hpp"
#include "widgets/pixel_strokes.hpp"
#include "widgets/toolkit_windows.hpp"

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
// Between a floating window and the main window's edges or the status bar.
constexpr float kWindowMargin = 4.0f;

// Draws the current window's separator line on `edge`: its outermost row
// or column of pixels.
void draw_edge(Edge edge) {
    if (edge == Edge::None) return;
    const ImVec2 min = ImGui::GetWindowPos();
    const ImVec2 size = ImGui::GetWindowSize();
    const ImVec2 max(min.x + size.x, min.y + size.y);
    const float pixel = widgets::pixel_size();
    const ImU32 color = ImGui::GetColorU32(ImGuiCol_Separator);
    ImDrawList* list = ImGui::GetWindowDrawList();
    list->PushClipRect(min, max, false);
    switch (edge) {
        case Edge::Top: widgets::pixel_hline(list, min.x, max.x, min.y, color); break;
        case Edge::Bottom: widgets::pixel_hline(list, min.x, max.x, max.y - pixel, color); break;
        case Edge::Right: widgets::pixel_vline(list, max.x - pixel, min.y, max.y, color); break;
        case Edge::None: break;
    }
    list->PopClipRect();
}

// A fixed, undecorated window on `rect`; returns the width and height its
// content took (frame padding and a vertical scroll bar included).
template <class Body>
ImVec2 panel(const char* id, const Rect& rect, ImGuiWindowFlags flags, ImVec2 padding, Edge edge, Body&& body) {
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
    ImVec2 measured(0.0f, 0.0f);
    if (visible) {
        body();
        measured = widgets::content_extent(padding);
        draw_edge(edge);
    }
    ImGui::End();
    return measured;
}

Rect to_rect(ImVec2 pos, ImVec2 size) { return Rect{pos.x, pos.y, size.x, size.y}; }

// `window` moved the least so that it lies inside `area` (its top left
// corner inside when it is larger).
Rect moved_inside(const Rect& window, const Rect& area) {
    Rect r = window;
    r.x = std::max(area.x, std::min(r.x, area.x + area.width - r.width));
    r.y = std::max(area.y, std::min(r.y, area.y + area.height - r.height));
    return r;
}

// A floating window with a close control bound to `open`. `open_titles` are
// the titles of the floating windows that are open. While `placing`, the
// window has just opened: the first time it is drawn at its size it is
// moved, when it would hide one of the others completely, and kept out of
// sight for that frame. Returns whether it was moved (another frame shows
// it at its place).
// `area` is the room the windows keep to: the window above the status bar,
// less a margin on every side.
template <class Body>
bool floating_window(const std::string& title, bool& open, ImGuiWindowFlags flags, int place, const Rect& area,
                     const std::vector<std::string>& open_titles, bool& placing, Body&& body) {
    // Each window's first place: near the middle, a little apart from the others.
    const float offset = 28.0f * static_cast<float>(place - 1);
    ImGui::SetNextWindowPos(ImVec2(area.x + area.width * 0.5f + offset, area.y + area.height * 0.5f + offset),
                            ImGuiCond_FirstUseEver, ImVec2(0.5f, 0.5f));
    // The title names the window, so its remembered place belongs to the
    // title in the current language.
    // Never larger than the room: a long list scrolls instead.
    ImGui::SetNextWindowSizeConstraints(ImVec2(0.0f, 0.0f), ImVec2(area.width, area.height));
    bool local = open;
    bool moved = false;
    const bool visible = ImGui::Begin(title.c_str(), &local, flags | ImGuiWindowFlags_NoCollapse);
    // Kept inside the room, also when the main window or the text grew
    // smaller or larger since it was placed, or it was dragged past an edge.
    const Rect at = to_rect(ImGui::GetWindowPos(), ImGui::GetWindowSize());
    const Rect inside = moved_inside(at, area);
    if (!(inside == at)) ImGui::SetWindowPos(ImVec2(inside.x, inside.y));
    // Measured and about to be drawn: its size is known.
    if (placing && !widgets::current_window_hidden()) {
        placing = false;
        // The other open windows, back to front as the toolkit draws them
        // (looked up only now, not every frame the window is open).
        std::vector<std::string> others;
        for (const std::string& other : open_titles) {
            if (other != title) others.push_back(other);
        }
        std::vector<Rect> open_rects;
        for (const widgets::WindowPlace& place : widgets::shown_windows(others)) {
            open_rects.push_back(to_rect(place.pos, place.size));
        }
        const float step = ImGui::GetFrameHeight() + ImGui::GetStyle().ItemSpacing.y * 2.0f;
        const Rect now = to_rect(ImGui::GetWindowPos(), ImGui::GetWindowSize());
        const Rect placed = place_opened_window(now, open_rects, area, step);
        if (!(placed == now)) {
            ImGui::SetWindowPos(ImVec2(placed.x, placed.y));
            // Not drawn over the window it would hide for the one frame.
            widgets::hide_current_window();
            moved = true;
        }
    }
    if (visible) body();
    ImGui::End();
    open = local;
    return moved;
}

// Escape closes the innermost open menu or drop-down, before anything is
// drawn (the toolkit does so only with keyboard navigation on).
void close_popup_on_escape() {
    const bool popup_open = ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId | ImGuiPopupFlags_AnyPopupLevel);
    const int escape = ImGui::GetKeyIndex(ImGuiKey_Escape);
    if (!popup_open || escape < 0 || !ImGui::IsKeyPressed(escape, false)) return;
    widgets::close_innermost_popup();
}

}  // namespace

bool layout_ui(AppState& app, widgets::UiContext& ui, ShellState& state) {
    close_popup_on_escape();
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    // Read once, before any panel: a change made by the focus-mode button
    // while the status bar is drawn shows from the next frame.
    const float width = viewport->WorkSize.x;
    const bool focus = app.shell.focus_mode;
    const ShellLayout layout = compute_shell_layout(viewport->WorkPos.x, viewport->WorkPos.y, width,
                                                    viewport->WorkSize.y, state.measured, focus);

    // A bar that is not drawn keeps its last height for when it returns.
    BarHeights measured = state.measured;
    bool moved = false;
    auto keep = [&moved](float& slot, float used, float got, float least = kMinBarHeight) {
        slot = got;
        moved = moved || std::max(got, least) != used;
    };
    if (layout.top_bar) {
        keep(measured.top_bar, layout.used.top_bar,
             panel(kTopBarWindow, *layout.top_bar, kFixedWindow | kNoScroll, kBarPadding, Edge::Bottom, [&] {
                 ImGui::Dummy(ImVec2(0.0f, kTopBarSpace));
                 top_bar_ui(app, ui, width);
                 ImGui::Dummy(ImVec2(0.0f, kTopBarSpace));
             }).y);
    }
    // A click that changed the tabs shows in the next frame.
    bool tabs_changed = false;
    keep(measured.tab_strip, layout.used.tab_strip,
         panel(kTabStripWindow, layout.tab_strip, kFixedWindow | kNoScroll, kBarPadding, Edge::Bottom, [&] {
             tabs_changed = tab_strip_ui(app, state.tabs);
         }).y);
    moved = moved || tabs_changed;
    keep(measured.status_bar, layout.used.status_bar,
         panel(kStatusBarWindow, layout.status_bar, kFixedWindow | kNoScroll, kBarPadding, Edge::Top, [&] {
             const StatusSnapshot snapshot = status_snapshot(app);
             status_bar_ui(app, ui, snapshot);
             ImGui::Dummy(ImVec2(0.0f, kStatusBarSpace));
         }).y);
    if (layout.side_bar) {
        // The panel itself is the side bar's vertical scroll area. It grows
        // to its widest entry (a large font size, a long English title).
        const float got = panel(kSideBarWindow, *layout.side_bar, kFixedWindow, kBarPadding, Edge::Right, [&] {
                              side_bar_ui(app);
                          }).x;
        keep(measured.side_bar, layout.used.side_bar, std::min(got, side_bar_max_width(width)), kSideBarWidth);
    }
    const ImVec2 margin(kCentralMargin, kCentralMargin);
    panel(kCentralWindow, layout.central, kFixedWindow | kNoScroll, margin, Edge::None,
          [&] { pages::active_page_ui(app, ui); });

    // Windows in drawing order; one that opened this frame is placed so it
    // hides none of the others completely.
    struct Floating {
        std::string title;
        bool& open;
    };
    const std::array<Floating, 3> windows = {{{app.texts.tr("desktop.commands.shortcuts"), app.shell.shortcuts_open},
                                              {app.texts.tr("desktop.settings.title"), app.shell.settings_open},
                                              {app.texts.tr("desktop.about.title"), app.shell.about_open}}};
    std::vector<std::string> open_titles;
    for (std::size_t i = 0; i < windows.size(); ++i) {
        if (windows[i].open && !state.windows_open[i]) state.placing[i] = true;
        state.windows_open[i] = windows[i].open;
        if (windows[i].open) open_titles.push_back(windows[i].title);
    }
    // The floating windows keep a margin inside the main window and leave
    // the status bar in sight.
    const Rect room{viewport->WorkPos.x + kWindowMargin, viewport->WorkPos.y + kWindowMargin,
                    std::max(width - 2 * kWindowMargin, 1.0f),
                    std::max(layout.status_bar.y - viewport->WorkPos.y - 2 * kWindowMargin, 1.0f)};
    if (app.shell.shortcuts_open) {
        moved |= floating_window(windows[0].title, app.shell.shortcuts_open, 0, 0, room, open_titles, state.placing[0],
                                 [&] { shortcuts_window_ui(app.texts); });
    }
    if (app.shell.settings_open) {
        moved |= floating_window(windows[1].title, app.shell.settings_open,
                                 ImGuiWindowFlags_NoResize | ImGuiWindowFlags_AlwaysAutoResize, 1, room, open_titles,
                                 state.placing[1], [&] { settings_window_ui(app, ui); });
    }
    if (app.shell.about_open) {
        ImGui::SetNextWindowSize(ImVec2(520.0f, 440.0f), ImGuiCond_FirstUseEver);
        moved |= floating_window(windows[2].title, app.shell.about_open, 0, 2, room, open_titles, state.placing[2],
                                 [&] { about_window_ui(app.texts); });
    }

    state.measured = measured;
    // A window that the toolkit keeps out of sight for the frame in which it
    // is first measured (opened, or given a new title in a new language)
    // would stay hidden until some input without another frame.
    return moved || widgets::a_window_waits_for_a_frame();
}

}  // namespace tl::app::shell
