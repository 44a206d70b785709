/*
 * Translates GLFW key codes into two vocabularies. One is shortcut events, a Key plus modifier
 * flags. The other is the toolkit's keys for text widgets. The runner tries a shortcut first and
 * queues the edit key only when no shortcut matched.
 */
#include "runner/key_map.hpp"

#include <GLFW/glfw3.h>

namespace tl::app::runner {

// Any key not listed becomes Key::Other, with its modifiers still recorded. queue_press never
// matches Other against shortcuts.
KeyEvent key_event_from_glfw(int key, int mods) {
    KeyEvent event;
    switch (key) {
        case GLFW_KEY_O: event.key = Key::O; break;
        case GLFW_KEY_S: event.key = Key::S; break;
        case GLFW_KEY_TAB: event.key = Key::Tab; break;
        case GLFW_KEY_C: event.key = Key::C; break;
        case GLFW_KEY_F: event.key = Key::F; break;
        case GLFW_KEY_M: event.key = Key::M; break;
        case GLFW_KEY_T: event.key = Key::T; break;
        case GLFW_KEY_W: event.key = Key::W; break;
        case GLFW_KEY_H: event.key = Key::H; break;
        // A keypad key gives the same event as its main-row key.
        case GLFW_KEY_EQUAL:
        case GLFW_KEY_KP_ADD: event.key = Key::Equals; break;
        case GLFW_KEY_MINUS:
        case GLFW_KEY_KP_SUBTRACT: event.key = Key::Minus; break;
        case GLFW_KEY_0:
        case GLFW_KEY_KP_0: event.key = Key::Digit0; break;
        case GLFW_KEY_SLASH:
        case GLFW_KEY_KP_DIVIDE: event.key = Key::Slash; break;
        case GLFW_KEY_F11: event.key = Key::F11; break;
        default: event.key = Key::Other; break;
    }
    // Only these three modifier bits are read; others such as Super are dropped.
    event.ctrl = (mods & GLFW_MOD_CONTROL) != 0;
    event.shift = (mods & GLFW_MOD_SHIFT) != 0;
    event.alt = (mods & GLFW_MOD_ALT) != 0;
    return event;
}

// Modifiers are not part of the result: the caller passes them to TextInput::press separately. The
// letters are the ones a text widget's Ctrl combinations use.
std::optional<ImGuiKey> edit_key_from_glfw(int key) {
    switch (key) {
        case GLFW_KEY_TAB: return ImGuiKey_Tab;
        case GLFW_KEY_LEFT: return ImGuiKey_LeftArrow;
        case GLFW_KEY_RIGHT: return ImGuiKey_RightArrow;
        case GLFW_KEY_UP: return ImGuiKey_UpArrow;
        case GLFW_KEY_DOWN: return ImGuiKey_DownArrow;
        case GLFW_KEY_PAGE_UP: return ImGuiKey_PageUp;
        case GLFW_KEY_PAGE_DOWN: return ImGuiKey_PageDown;
        case GLFW_KEY_HOME: return ImGuiKey_Home;
        case GLFW_KEY_END: return ImGuiKey_End;
        case GLFW_KEY_INSERT: return ImGuiKey_Insert;
        case GLFW_KEY_DELETE: return ImGuiKey_Delete;
        case GLFW_KEY_BACKSPACE: return ImGuiKey_Backspace;
        case GLFW_KEY_ENTER: return ImGuiKey_Enter;
        // Unlike plus, minus, zero and slash in the shortcut mapping, keypad Enter stays distinct
        // from Enter.
        case GLFW_KEY_KP_ENTER: return ImGuiKey_KeyPadEnter;
        case GLFW_KEY_ESCAPE: return ImGuiKey_Escape;
        case GLFW_KEY_A: return ImGuiKey_A;
        case GLFW_KEY_C: return ImGuiKey_C;
        case GLFW_KEY_V: return ImGuiKey_V;
        case GLFW_KEY_X: return ImGuiKey_X;
        case GLFW_KEY_Y: return ImGuiKey_Y;
        case GLFW_KEY_Z: return ImGuiKey_Z;
        // Such a press is not queued as text input, though it still reaches the toolkit backend.
        default: return std::nullopt;
    }
}

}  // namespace tl::app::runner
