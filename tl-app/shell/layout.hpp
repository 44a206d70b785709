// The main layout: the panels around the page (top bar, tab strip, status
// bar, side bar), the central area with the active tab's page, and the
// shortcuts, settings and about windows on top.
#pragma once

#include <array>

#include "shell/tab_strip.hpp"
#include "tl/app/app/app_state.hpp"
#include "tl/app/shell/shell_layout.hpp"
#include "widgets/ui_context.hpp"

namespace tl::app::shell {

// What the layout carries from one frame to the next: the heights the bars'
// contents took, which place the panels of the next frame. Owned by whoever
// owns the toolkit context.
struct ShellState {
    BarHeights measured;
    TabStripView tabs;
    // The shortcuts, settings and about windows: open in the last frame, and
    // just opened and not yet placed.
    std::array<bool, 3> windows_open{};
    std::array<bool, 3> placing{};
};

// Fixed identifiers of the panels (the toolkit's window names).
inline constexpr const char* kTopBarWindow = "##tl-top-bar";
inline constexpr const char* kTabStripWindow = "##tl-tab-strip";
inline constexpr const char* kStatusBarWindow = "##tl-status-bar";
inline constexpr const char* kSideBarWindow = "##tl-side-bar";
inline constexpr const char* kCentralWindow = "##tl-central";

// Draws the whole window once. Returns true when a bar measured another
// height than the one it was placed with, or when a window or menu is kept
// hidden for this frame while the toolkit measures it: the caller should
// draw one more frame, which shows the corrected layout.
bool layout_ui(AppState& app, widgets::UiContext& ui, ShellState& state);

}  // namespace tl::app::shell
