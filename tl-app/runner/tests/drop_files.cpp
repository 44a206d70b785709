// Drops files on a window the way a file manager does, over the XDND
// protocol: enter, position, drop, then hand the text/uri-list over when the
// window asks for the selection. Usage: tl-drop-files WINDOW-ID PATH...
// Exits 0 once the window reports the drop finished.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

namespace {

// One interned atom for each XDND message and for the two names the transfer uses. They are
// interned once in main and passed along by value.
struct Atoms {
    Atom enter, position, status, drop, finished, selection, action_copy, uri_list;
};

// Builds a 32-bit-format ClientMessage holding the five longs of an XDND message. With an empty
// event mask, XSendEvent delivers it to the client that created the target window. XFlush sends it
// at once, since the loop below may be asleep.
void send(Display* display, Window target, Atom type, long l0, long l1, long l2, long l3, long l4) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = target;
    event.xclient.message_type = type;
    event.xclient.format = 32;
    event.xclient.data.l[0] = l0;
    event.xclient.data.l[1] = l1;
    event.xclient.data.l[2] = l2;
    event.xclient.data.l[3] = l3;
    event.xclient.data.l[4] = l4;
    XSendEvent(display, target, False, NoEventMask, &event);
    XFlush(display);
}

// Percent-encodes what a file URI may not hold as it is.
std::string file_uri(const std::string& path) {
    static const char* hex = "0123456789ABCDEF";
    std::string uri = "file://";
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri.push_back(static_cast<char>(c));
        } else {
            // Each byte that is not kept as it is becomes %XY, from its high and low nibble. The
            // space in "dropped one.json" (0x20) turns into %20. Every byte of a multibyte UTF-8
            // character is encoded on its own.
            uri.push_back('%');
            uri.push_back(hex[c >> 4]);
            uri.push_back(hex[c & 15]);
        }
    }
    return uri;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s WINDOW-ID PATH...\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "cannot open the display\n");
        return 1;
    }
    // The window id is parsed as a decimal number.
    const Window target = std::strtoul(argv[1], nullptr, 10);
    std::string list;
    // text/uri-list ends every entry with CRLF. There is one entry per PATH, in argument order.
    for (int i = 2; i < argc; ++i) list += file_uri(argv[i]) + "\r\n";

    const Atoms a{XInternAtom(display, "XdndEnter", False),      XInternAtom(display, "XdndPosition", False),
                  XInternAtom(display, "XdndStatus", False),     XInternAtom(display, "XdndDrop", False),
                  XInternAtom(display, "XdndFinished", False),   XInternAtom(display, "XdndSelection", False),
                  XInternAtom(display, "XdndActionCopy", False), XInternAtom(display, "text/uri-list", False)};
    // An unmapped 1x1 window stands as the drag source. Owning XdndSelection with it is what lets
    // the target send its SelectionRequest here.
    const Window source = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(display, a.selection, source, CurrentTime);

    // The pointer position, in root coordinates: the window's middle.
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, target, &attributes);
    int x = 0, y = 0;
    Window child = 0;
    // XdndPosition carries root coordinates, so the target's centre is translated. A 1280x800
    // window at the root origin gives (640, 400).
    XTranslateCoordinates(display, target, DefaultRootWindow(display), attributes.width / 2, attributes.height / 2, &x,
                          &y, &child);

    // The high byte of l[1] is the protocol version, 5. Its bit 0 is left clear, which says the
    // only offered type is the one in l[2].
    send(display, target, a.enter, static_cast<long>(source), 5L << 24, static_cast<long>(a.uri_list), 0, 0);
    // l[2] packs x into the high 16 bits and y into the low ones, so (640, 400) becomes (640 <<
    // 16) | 400.
    send(display, target, a.position, static_cast<long>(source), 0, (static_cast<long>(x) << 16) | y, CurrentTime,
         static_cast<long>(a.action_copy));

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    bool dropped = false;
    // Polls with 10 ms sleeps instead of blocking in XNextEvent, so the 10-second deadline is
    // checked even while the window stays silent.
    while (std::chrono::steady_clock::now() < deadline) {
        if (!XPending(display)) {
            struct timespec pause {
                0, 10'000'000
            };
            nanosleep(&pause, nullptr);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        // Only the first status leads to the drop; later ones are ignored once dropped is set. A
        // clear bit 0 in l[1] means the window does not accept the drop.
        if (event.type == ClientMessage && event.xclient.message_type == a.status && !dropped) {
            if ((event.xclient.data.l[1] & 1) == 0) {
                std::fprintf(stderr, "the window refused the drop\n");
                return 1;
            }
            send(display, target, a.drop, static_cast<long>(source), 0, CurrentTime, 0, 0);
            dropped = true;
        } else if (event.type == SelectionRequest) {
            const XSelectionRequestEvent& request = event.xselectionrequest;
            XEvent reply{};
            reply.xselection.type = SelectionNotify;
            reply.xselection.requestor = request.requestor;
            reply.xselection.selection = request.selection;
            reply.xselection.target = request.target;
            reply.xselection.time = request.time;
            reply.xselection.property = None;
            // Any other target keeps property None, which tells the requestor the conversion was
            // refused. The list is written as 8-bit items, so its length is the byte count.
            if (request.target == a.uri_list) {
                XChangeProperty(display, request.requestor, request.property, a.uri_list, 8, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(list.data()), static_cast<int>(list.size()));
                reply.xselection.property = request.property;
            }
            XSendEvent(display, request.requestor, False, NoEventMask, &reply);
            XFlush(display);
        } else if (event.type == ClientMessage && event.xclient.message_type == a.finished) {
            XCloseDisplay(display);
            return 0;
        }
    }
    std::fprintf(stderr, "the drop did not finish\n");
    return 1;
}
