// The status bar: the active tab's title, byte sizes, indent and key-sorting
// choices, job status and parse error; in focus mode the button that leaves it.
#pragma once

#include <cstddef>
#include <optional>

#include "tl/app/app/app_state.hpp"
#include "tl/app/shell/status_bar.hpp"
#include "widgets/ui_context.hpp"

namespace tl::app::shell {

// One row drawn from the snapshot; the indent and key-sorting controls act
// on the application at once.
void status_bar_ui(AppState& app, widgets::UiContext& ui, const StatusSnapshot& snapshot);

// The indent drop-down's popup: "2", "4", "Tab".
void indent_menu_ui(widgets::UiContext& ui, core::IndentStyle current, std::optional<std::size_t>& chosen);

// A small button that turns focus mode off (never on).
void focus_mode_button(const AppState& app, bool& focus);

}  // namespace tl::app::shell
