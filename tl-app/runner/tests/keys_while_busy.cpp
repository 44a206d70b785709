// Sends key presses to a window the way a busy X server hands them over:
// the first key alone, and the others while the window's next request to
// the server waits for an answer, all with one time stamp (as automation
// tools send keys within one millisecond). The server is grabbed meanwhile,
// so it answers no other program until every key is on its way; a program
// that reads the first key and then asks the server anything finds the
// other keys already there when the answer comes.
//
// Usage: tl-keys-while-busy WINDOW-ID KEY... with DISPLAY set. A KEY is a
// key symbol (BackSpace, Left, 4), optionally after "ctrl+".
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

struct Sender {
    Display* display;
    Window window;
    Time time;

    void send(bool press, KeyCode code, unsigned int state) {
        XEvent event{};
        XKeyEvent& key = event.xkey;
        key.type = press ? KeyPress : KeyRelease;
        key.display = display;
        key.window = window;
        key.root = DefaultRootWindow(display);
        key.subwindow = None;
        key.time = time;
        key.x = key.y = key.x_root = key.y_root = 1;
        key.state = state;
        key.keycode = code;
        key.same_screen = True;
        XSendEvent(display, window, True, press ? KeyPressMask : KeyReleaseMask, &event);
    }

    // Press and release, with Control held around it for "ctrl+".
    bool key(const std::string& text) {
        const bool ctrl = text.rfind("ctrl+", 0) == 0;
        const std::string name = ctrl ? text.substr(5) : text;
        const KeySym symbol = XStringToKeysym(name.c_str());
        const KeyCode code = symbol == NoSymbol ? 0 : XKeysymToKeycode(display, symbol);
        if (code == 0) {
            std::fprintf(stderr, "no key for %s\n", text.c_str());
            return false;
        }
        const KeyCode control = XKeysymToKeycode(display, XK_Control_L);
        if (ctrl) send(true, control, 0);
        const unsigned int state = ctrl ? ControlMask : 0;
        send(true, code, state);
        send(false, code, state);
        if (ctrl) send(false, control, ControlMask);
        return true;
    }
};

// The server's current time: the stamp of a property change of our own.
Time server_time(Display* display) {
    const Window own = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(display, own, PropertyChangeMask);
    const Atom atom = XInternAtom(display, "TL_KEYS_WHILE_BUSY", False);
    XChangeProperty(display, own, atom, XA_STRING, 8, PropModeReplace, nullptr, 0);
    XEvent event;
    XWindowEvent(display, own, PropertyChangeMask, &event);
    XDestroyWindow(display, own);
    return event.xproperty.time;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s WINDOW-ID KEY...\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "cannot open the display\n");
        return 1;
    }
    Sender sender{display, static_cast<Window>(std::strtoul(argv[1], nullptr, 10)), server_time(display)};
    XGrabServer(display);
    bool ok = sender.key(argv[2]);
    XSync(display, False);
    // Time for the window to wake, read the first key and ask the server
    // something, which now waits for the grab to end.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    for (int a = 3; a < argc; ++a) ok = sender.key(argv[a]) && ok;
    XSync(display, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    XUngrabServer(display);
    XSync(display, False);
    XCloseDisplay(display);
    return ok ? 0 : 1;
}
