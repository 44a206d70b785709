// The top bar: product title, compact tool menu (narrow windows), tool
// search field and, at the right edge, the main menu.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tl/app/app/app_state.hpp"
#include "widgets/ui_context.hpp"

namespace tl::app::shell {

// What the top bar shows. In a wide window everything; in a narrow one, or
// with large text, parts give way in this order until the row fits: the
// six command buttons' labels (their icons stay, the label becomes the
// tooltip), the recent-files label, the search field's width (down to a
// floor), the compact tool menu's width, the product title, and last the
// theme and language labels. Every control stays.
struct TopBarFit {
    bool title = true;
    float tool_menu = 0;  // 0: no compact tool menu (a wide window)
    float search = 0;
    bool command_labels = true;
    bool recent_label = true;
    bool menu_labels = true;  // the theme and language buttons'
};

// The faces for a window `width` wide whose bar has `available` points.
TopBarFit fit_top_bar(const AppState& app, float width, float available);

// One row; `width` is the window width the layout measured this frame.
void top_bar_ui(AppState& app, widgets::UiContext& ui, float width);

// Right-aligned: theme, language, open, save, save as, recent files,
// settings, about, shortcuts (left to right), with the faces of `fit`.
void main_menu_ui(AppState& app, widgets::UiContext& ui, const TopBarFit& fit);

// The compact tool menu's popup: the nine tools (not the home page).
void tool_menu_ui(const AppState& app, widgets::UiContext& ui, std::optional<ToolKind>& chosen);

// The recent-files popup: one entry per path (its file name, cut in the
// middle when too long for the window; the whole path as tooltip), or the
// dimmed empty text.
void recent_files_menu_ui(const std::vector<std::string>& paths, const AppState& app, widgets::UiContext& ui,
                          std::optional<std::string>& chosen);

}  // namespace tl::app::shell
