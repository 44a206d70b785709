// Window-system key codes as the shortcut table knows them.
#pragma once

#include "tl/app/commands.hpp"

namespace tl::app::runner {

// A GLFW key code and modifier bits as a shortcut key event.
KeyEvent key_event_from_glfw(int key, int mods);

}  // namespace tl::app::runner
