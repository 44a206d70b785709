// The top bar: product title, compact tool menu (narrow windows), tool
// search field and, at the right edge, the main menu.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tl/app/app_state.hpp"
#include "widgets/ui_context.hpp"

namespace tl::app::shell {

// One row; `width` is the window width the layout measured this frame.
void top_bar_ui(AppState& app, widgets::UiContext& ui, float width);

// Right-aligned: theme, language, open, save, save as, recent files,
// settings, about, shortcuts (left to right).
void main_menu_ui(AppState& app, widgets::UiContext& ui);

// The compact tool menu's popup: the nine tools (not the home page).
void tool_menu_ui(const AppState& app, widgets::UiContext& ui, std::optional<ToolKind>& chosen);

// The recent-files popup: one entry per path (its file name, cut in the
// middle when too long for the window; the whole path as tooltip), or the
// dimmed empty text.
void recent_files_menu_ui(const std::vector<std::string>& paths, const AppState& app, widgets::UiContext& ui,
                          std::optional<std::string>& chosen);

}  // namespace tl::app::shell
