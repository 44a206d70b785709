#include "runner/key_map.hpp"

#include <GLFW/glfw3.h>

namespace tl::app::runner {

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
    event.ctrl = (mods & GLFW_MOD_CONTROL) != 0;
    event.shift = (mods & GLFW_MOD_SHIFT) != 0;
    event.alt = (mods & GLFW_MOD_ALT) != 0;
    return event;
}

}  // namespace tl::app::runner
