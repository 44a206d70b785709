// Another X client that talks to the selections the way desktops and
// hostile programs do. With DISPLAY set:
//
//   tl-selection-peer owner SELECTION
//       prints the window that owns the selection (0: none).
//   tl-selection-peer windows WINDOW
//       prints every top-level window of the client that made WINDOW.
//   tl-selection-peer request WINDOW SELECTION TARGET COUNT [gone]
//       sends COUNT SelectionRequest events straight to WINDOW, as if the
//       server had. The requestor is a window of this tool's own, and the
//       answers are counted ("answered N refused N silent N"); with "gone"
//       it is a window that does not exist, and nothing is waited for. A
//       MULTIPLE request lists UTF8_STRING and TARGETS.
//   tl-selection-peer multiple COUNT
//       asks the clipboard's owner for MULTIPLE with COUNT pairs of
//       UTF8_STRING and a property, and prints how many pairs came back
//       converted and how many refused ("pairs N converted N refused N").
//   tl-selection-peer clear WINDOW SELECTION
//       sends a SelectionClear stamped with the server's current time.
//   tl-selection-peer poll TARGET INTERVAL-MS
//       asks the clipboard's owner for TARGET every interval until killed.
//   tl-selection-peer manager OUT [PIECE-DELAY-MS]
//       a clipboard manager: owns CLIPBOARD_MANAGER, prints "ready", and when
//       asked to save the clipboard (SAVE_TARGETS) prints "asked", reads it
//       as UTF8_STRING,
//       waiting the delay before it takes each piece of an incremental
//       transfer, answers the request, writes the text to OUT and exits.
//   tl-selection-peer watcher OUT
//       a clipboard manager that reads the clipboard by itself: owns
//       CLIPBOARD_MANAGER, reads the clipboard at once, writes it to OUT and
//       prints "saved"; then prints "asked to save" for each SAVE_TARGETS
//       request, which it never answers, until it is killed.
#include <poll.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Peer {
    xcb_connection_t* c = nullptr;
    xcb_screen_t* screen = nullptr;
    xcb_window_t window = XCB_NONE;

    bool connect() {
        c = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(c)) return false;
        screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        window = xcb_generate_id(c);
        const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
        return true;
    }

    xcb_atom_t atom(const std::string& name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(name.size()), name.c_str()), nullptr);
        const xcb_atom_t value = reply != nullptr ? reply->atom : XCB_NONE;
        std::free(reply);
        return value;
    }

    xcb_window_t owner(xcb_atom_t selection) {
        xcb_get_selection_owner_reply_t* reply =
            xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr);
        const xcb_window_t value = reply != nullptr ? reply->owner : XCB_NONE;
        std::free(reply);
        return value;
    }

    // The server's current time: the stamp of a change to our own property.
    xcb_timestamp_t server_time() {
        const xcb_atom_t probe = atom("TL_PEER_TIME");
        xcb_change_property(c, XCB_PROP_MODE_APPEND, window, probe, XCB_ATOM_INTEGER, 32, 0, nullptr);
        xcb_flush(c);
        while (xcb_generic_event_t* event = xcb_wait_for_event(c)) {
            const auto* change = reinterpret_cast<xcb_property_notify_event_t*>(event);
            const bool found = (event->response_type & 0x7F) == XCB_PROPERTY_NOTIFY && change->atom == probe;
            const xcb_timestamp_t time = change->time;
            std::free(event);
            if (found) return time;
        }
        return XCB_CURRENT_TIME;
    }

    // The next event, or null when none came within `ms`. A loaded X server
    // (Xvfb) may leave the end of a burst of requests unprocessed until the
    // client sends more: a quiet wait ends with a request that does nothing.
    xcb_generic_event_t* next_event(int ms) {
        if (xcb_generic_event_t* event = xcb_poll_for_event(c)) return event;
        pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
        if (::poll(&fd, 1, ms) <= 0) {
            xcb_no_operation(c);
            xcb_flush(c);
            return nullptr;
        }
        return xcb_poll_for_event(c);
    }

    std::string take_property(xcb_atom_t property, xcb_atom_t* type = nullptr) {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            c, xcb_get_property(c, 1, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 24), nullptr);
        std::string value;
        if (reply != nullptr) {
            value.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                         static_cast<std::size_t>(xcb_get_property_value_length(reply)));
            if (type != nullptr) *type = reply->type;
        }
        std::free(reply);
        return value;
    }
};

int owner(Peer& peer, const char* selection) {
    std::printf("%u\n", peer.owner(peer.atom(selection)));
    return 0;
}

int windows(Peer& peer, xcb_window_t of) {
    // Every id a client makes shares the bits outside the server's mask.
    const std::uint32_t mask = xcb_get_setup(peer.c)->resource_id_mask;
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(peer.c, xcb_query_tree(peer.c, peer.screen->root), nullptr);
    if (tree == nullptr) return 1;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
        if ((children[i] & ~mask) == (of & ~mask)) std::printf("%u\n", children[i]);
    }
    std::free(tree);
    return 0;
}

int request(Peer& peer, xcb_window_t to, const char* selection, const char* target, int count, bool gone) {
    const xcb_atom_t property = peer.atom("TL_PEER_ANSWER");
    const xcb_atom_t target_atom = peer.atom(target);
    if (target_atom == peer.atom("MULTIPLE") && !gone) {
        const xcb_atom_t pairs[] = {peer.atom("UTF8_STRING"), peer.atom("TL_PEER_TEXT"), peer.atom("TARGETS"),
                                    peer.atom("TL_PEER_TARGETS")};
        xcb_change_property(peer.c, XCB_PROP_MODE_REPLACE, peer.window, property, peer.atom("ATOM_PAIR"), 32, 4, pairs);
    }
    xcb_selection_request_event_t event{};
    event.response_type = XCB_SELECTION_REQUEST;
    event.time = peer.server_time();
    event.owner = to;
    // An id of this client's range that it never used.
    event.requestor = gone ? peer.window + 77 : peer.window;
    event.selection = peer.atom(selection);
    event.target = target_atom;
    event.property = property;
    if (gone) {
        for (int i = 0; i < count; ++i) {
            xcb_send_event(peer.c, 0, to, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
        }
        std::free(xcb_get_input_focus_reply(peer.c, xcb_get_input_focus(peer.c), nullptr));
        return 0;
    }
    // One at a time, each answer awaited; none within 5 s ends the count.
    int answered = 0, refused = 0;
    for (int i = 0; i == answered + refused && i < count; ++i) {
        xcb_send_event(peer.c, 0, to, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
        xcb_flush(peer.c);
        const auto deadline = Clock::now() + std::chrono::seconds(5);
        bool got = false;
        while (!got && Clock::now() < deadline) {
            xcb_generic_event_t* e = peer.next_event(100);
            if (e == nullptr) continue;
            if ((e->response_type & 0x7F) == XCB_SELECTION_NOTIFY) {
                (reinterpret_cast<xcb_selection_notify_event_t*>(e)->property == XCB_NONE ? refused : answered) += 1;
                got = true;
            }
            std::free(e);
        }
    }
    std::printf("answered %d refused %d silent %d\n", answered, refused, count - answered - refused);
    return 0;
}

int multiple(Peer& peer, int count) {
    const xcb_atom_t utf8 = peer.atom("UTF8_STRING"), property = peer.atom("TL_PEER_PAIRS");
    const xcb_atom_t properties[] = {peer.atom("TL_PEER_PAIR_0"), peer.atom("TL_PEER_PAIR_1")};
    std::vector<xcb_atom_t> pairs;
    for (int i = 0; i < count; ++i) {
        pairs.push_back(utf8);
        pairs.push_back(properties[i % 2]);
    }
    const xcb_atom_t atom_pair = peer.atom("ATOM_PAIR");
    xcb_change_property(peer.c, XCB_PROP_MODE_REPLACE, peer.window, property, atom_pair, 32,
                        static_cast<std::uint32_t>(pairs.size()), pairs.data());
    xcb_convert_selection(peer.c, peer.window, peer.atom("CLIPBOARD"), peer.atom("MULTIPLE"), property,
                          XCB_CURRENT_TIME);
    xcb_flush(peer.c);
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < deadline) {
        xcb_generic_event_t* e = peer.next_event(100);
        if (e == nullptr) continue;
        const bool answer = (e->response_type & 0x7F) == XCB_SELECTION_NOTIFY;
        const bool refused = answer && reinterpret_cast<xcb_selection_notify_event_t*>(e)->property == XCB_NONE;
        std::free(e);
        if (!answer) continue;
        if (refused) {
            std::printf("refused\n");
            return 0;
        }
        xcb_atom_t type = XCB_NONE;
        const std::string back = peer.take_property(property, &type);
        std::vector<xcb_atom_t> answered(back.size() / 4);
        std::memcpy(answered.data(), back.data(), answered.size() * 4);
        int converted = 0, none = 0;
        for (std::size_t i = 1; i < answered.size(); i += 2) (answered[i] == XCB_NONE ? none : converted) += 1;
        std::printf("pairs %zu converted %d refused %d\n", answered.size() / 2, converted, none);
        return 0;
    }
    std::printf("silent\n");
    return 0;
}

int clear(Peer& peer, xcb_window_t to, const char* selection) {
    xcb_selection_clear_event_t event{};
    event.response_type = XCB_SELECTION_CLEAR;
    event.time = peer.server_time();
    event.owner = to;
    event.selection = peer.atom(selection);
    xcb_send_event(peer.c, 0, to, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    std::free(xcb_get_input_focus_reply(peer.c, xcb_get_input_focus(peer.c), nullptr));
    return 0;
}

int poll_owner(Peer& peer, const char* target, int interval_ms) {
    const xcb_atom_t clipboard = peer.atom("CLIPBOARD"), target_atom = peer.atom(target);
    const xcb_atom_t property = peer.atom("TL_PEER_POLL");
    for (;;) {
        xcb_convert_selection(peer.c, peer.window, clipboard, target_atom, property, XCB_CURRENT_TIME);
        xcb_flush(peer.c);
        const auto next = Clock::now() + std::chrono::milliseconds(interval_ms);
        while (Clock::now() < next) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(next - Clock::now()).count();
            xcb_generic_event_t* e = peer.next_event(static_cast<int>(left) + 1);
            if (e == nullptr) continue;
            if ((e->response_type & 0x7F) == XCB_SELECTION_NOTIFY) peer.take_property(property);
            std::free(e);
        }
        if (xcb_connection_has_error(peer.c)) return 1;
    }
}

// The clipboard's text as UTF8_STRING, waiting `piece_delay_ms` before it
// takes each piece of an incremental transfer.
std::string read_clipboard(Peer& peer, int piece_delay_ms) {
    const xcb_atom_t incr = peer.atom("INCR"), property = peer.atom("TL_PEER_SAVED");
    xcb_convert_selection(peer.c, peer.window, peer.atom("CLIPBOARD"), peer.atom("UTF8_STRING"), property,
                          XCB_CURRENT_TIME);
    xcb_flush(peer.c);
    bool incremental = false;
    std::string text;
    while (xcb_generic_event_t* e = xcb_wait_for_event(peer.c)) {
        const int type = e->response_type & 0x7F;
        const auto* change = reinterpret_cast<xcb_property_notify_event_t*>(e);
        const bool answer = type == XCB_SELECTION_NOTIFY;
        const bool refused = answer && reinterpret_cast<xcb_selection_notify_event_t*>(e)->property == XCB_NONE;
        const bool piece = incremental && type == XCB_PROPERTY_NOTIFY && change->atom == property &&
                           change->state == XCB_PROPERTY_NEW_VALUE;
        std::free(e);
        if (refused) return {};
        if (answer) {
            xcb_atom_t value_type = XCB_NONE;
            text = peer.take_property(property, &value_type);
            incremental = value_type == incr;
            if (!incremental) return text;
            text.clear();
        } else if (piece) {
            std::this_thread::sleep_for(std::chrono::milliseconds(piece_delay_ms));
            const std::string more = peer.take_property(property);
            if (more.empty()) return text;
            text += more;
        }
    }
    return text;
}

bool write_file(const char* path, const std::string& text) {
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr) return false;
    std::fwrite(text.data(), 1, text.size(), file);
    return std::fclose(file) == 0;
}

bool own_manager_selection(Peer& peer) {
    const xcb_atom_t manager = peer.atom("CLIPBOARD_MANAGER");
    xcb_set_selection_owner(peer.c, peer.window, manager, XCB_CURRENT_TIME);
    return peer.owner(manager) == peer.window;
}

int manager(Peer& peer, const char* out, int piece_delay_ms) {
    const xcb_atom_t manager = peer.atom("CLIPBOARD_MANAGER"), save = peer.atom("SAVE_TARGETS");
    if (!own_manager_selection(peer)) return 1;
    std::printf("ready\n");
    std::fflush(stdout);
    while (xcb_generic_event_t* e = xcb_wait_for_event(peer.c)) {
        const auto asked = *reinterpret_cast<xcb_selection_request_event_t*>(e);
        const bool save_asked =
            (e->response_type & 0x7F) == XCB_SELECTION_REQUEST && asked.selection == manager && asked.target == save;
        std::free(e);
        if (!save_asked) continue;
        std::printf("asked\n");
        std::fflush(stdout);
        const std::string text = read_clipboard(peer, piece_delay_ms);
        xcb_selection_notify_event_t notify{};
        notify.response_type = XCB_SELECTION_NOTIFY;
        notify.time = asked.time;
        notify.requestor = asked.requestor;
        notify.selection = manager;
        notify.target = save;
        notify.property = asked.property;
        xcb_send_event(peer.c, 0, asked.requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&notify));
        xcb_flush(peer.c);
        return write_file(out, text) ? 0 : 1;
    }
    return 1;
}

int watcher(Peer& peer, const char* out) {
    const xcb_atom_t manager = peer.atom("CLIPBOARD_MANAGER"), save = peer.atom("SAVE_TARGETS");
    if (!own_manager_selection(peer) || !write_file(out, read_clipboard(peer, 0))) return 1;
    std::printf("saved\n");
    std::fflush(stdout);
    while (xcb_generic_event_t* e = xcb_wait_for_event(peer.c)) {
        const auto* asked = reinterpret_cast<xcb_selection_request_event_t*>(e);
        if ((e->response_type & 0x7F) == XCB_SELECTION_REQUEST && asked->selection == manager &&
            asked->target == save) {
            std::printf("asked to save\n");
            std::fflush(stdout);
        }
        std::free(e);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    Peer peer;
    if (args.empty() || !peer.connect()) {
        std::fprintf(stderr, "usage: see the head of selection_peer.cpp; DISPLAY must name a server\n");
        return 2;
    }
    auto number = [](const std::string& text) { return std::strtoul(text.c_str(), nullptr, 10); };
    const std::string& mode = args[0];
    if (mode == "owner" && args.size() == 2) return owner(peer, args[1].c_str());
    if (mode == "windows" && args.size() == 2) return windows(peer, number(args[1]));
    if (mode == "request" && (args.size() == 5 || args.size() == 6)) {
        return request(peer, number(args[1]), args[2].c_str(), args[3].c_str(), static_cast<int>(number(args[4])),
                       args.size() == 6 && args[5] == "gone");
    }
    if (mode == "multiple" && args.size() == 2) return multiple(peer, static_cast<int>(number(args[1])));
    if (mode == "clear" && args.size() == 3) return clear(peer, number(args[1]), args[2].c_str());
    if (mode == "poll" && args.size() == 3) return poll_owner(peer, args[1].c_str(), static_cast<int>(number(args[2])));
    if (mode == "watcher" && args.size() == 2) return watcher(peer, args[1].c_str());
    if (mode == "manager" && (args.size() == 2 || args.size() == 3)) {
        return manager(peer, args[1].c_str(), args.size() == 3 ? static_cast<int>(number(args[2])) : 0);
    }
    std::fprintf(stderr, "unknown command\n");
    return 2;
}
