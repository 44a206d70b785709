// The shortcuts window's body: every command with the keys that run it.
#pragma once

#include "tl/app/app_state.hpp"

namespace tl::app::shell {

void shortcuts_window_ui(const AppState& app);
// The eighteen rows: command name, then the shortcut in monospace ("—" for
// the commands without one); odd rows on the faint background.
void shortcut_rows_ui(const AppState& app);

}  // namespace tl::app::shell
