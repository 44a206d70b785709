// Window-system key codes as the shortcut table knows them.
#pragma once

#include <imgui.h>

#include <optional>

#include "tl/app/app/commands.hpp"

namespace tl::app::runner {

// A GLFW key code and modifier bits as a shortcut key event.
KeyEvent key_event_from_glfw(int key, int mods);

// The key a text widget acts on (arrows, Backspace, Enter, the letters of
// its Ctrl keys, …), as the toolkit names it; nothing for any other key.
std::optional<ImGuiKey> edit_key_from_glfw(int key);

}  // namespace tl::app::runner
