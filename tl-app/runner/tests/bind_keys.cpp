// Binds key symbols to spare key codes of the X server and leaves them
// there, so that xdotool types those characters with an existing key instead
// of binding a spare key for a moment and taking it back at once (a program
// on a loaded machine may read the press after the key was taken back, and
// see no character). Usage: tl-bind-keys KEYSYM... (such as U1F600), with
// DISPLAY set. Symbols already bound are left alone.
#include <X11/Xlib.h>

#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "cannot open the display\n");
        return 1;
    }
    int first = 0, last = 0;
    XDisplayKeycodes(display, &first, &last);
    int per_code = 0;
    KeySym* map = XGetKeyboardMapping(display, static_cast<KeyCode>(first), last - first + 1, &per_code);
    std::vector<bool> free_code(static_cast<std::size_t>(last - first + 1), true);
    for (int code = first; code <= last; ++code) {
        for (int i = 0; i < per_code; ++i) {
            if (map[(code - first) * per_code + i] != NoSymbol)
                free_code[static_cast<std::size_t>(code - first)] = false;
        }
    }
    int status = 0;
    int next = last;
    for (int a = 1; a < argc; ++a) {
        const KeySym symbol = XStringToKeysym(argv[a]);
        if (symbol == NoSymbol) {
            std::fprintf(stderr, "unknown key symbol %s\n", argv[a]);
            status = 2;
            continue;
        }
        if (XKeysymToKeycode(display, symbol) != 0) continue;
        while (next >= first && !free_code[static_cast<std::size_t>(next - first)]) --next;
        if (next < first) {
            std::fprintf(stderr, "no spare key code for %s\n", argv[a]);
            status = 1;
            break;
        }
        KeySym both[2] = {symbol, symbol};
        XChangeKeyboardMapping(display, next, 2, both, 1);
        free_code[static_cast<std::size_t>(next - first)] = false;
    }
    XFree(map);
    XSync(display, False);
    XCloseDisplay(display);
    return status;
}
