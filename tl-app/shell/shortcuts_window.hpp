// The shortcuts window's body: every command with the keys that run it.
#pragma once

#include "tl/app/app/texts.hpp"

namespace tl::app::shell {

void shortcuts_window_ui(const Texts& texts);
// The eighteen rows: command name, then the shortcut in monospace ("—" for
// the commands without one); odd rows on the faint background.
void shortcut_rows_ui(const Texts& texts);

}  // namespace tl::app::shell
