// The serving half of the clipboard: answers other programs' requests for
// the text the program copied, on the clipboard's own connection. A text
// that fits one request of the server is written at once; a larger one goes
// over the incremental transfer (INCR), one piece each time the requestor
// has taken the previous one, to any number of requestors at a time. All of
// them share the one copy of the text. A requestor that stops taking pieces
// is given up after the time-out, and its share of the text is released.
#pragma once

#include <xcb/xcb.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runner/selection_atoms.hpp"
#include "tl/app/app/services.hpp"

namespace tl::app::runner {

class SelectionServer {
public:
    // `max_property`: the most bytes of text written in one request (within
    // the server's request limit).
    SelectionServer(xcb_connection_t* connection, xcb_window_t window, const SelectionAtoms& atoms,
                    std::size_t max_property, Millis timeout);

    // The text served from the server time `since` on; null stops serving
    // (transfers under way finish with the text they started with).
    void serve(std::shared_ptr<const std::string> text, xcb_timestamp_t since);
    bool serving() const { return text_ != nullptr; }

    void on_request(const xcb_selection_request_event_t& request, Instant now);
    // A property of another program's window was deleted: a requestor took
    // a piece.
    void on_property_deleted(xcb_window_t window, xcb_atom_t property, Instant now);
    // A requestor's window is gone: its transfers end.
    void on_window_gone(xcb_window_t window);
    // Drops the transfers whose requestor has not taken a piece in time.
    void expire(Instant now);

    // From now on only the requestors of `client` are served (the program
    // the text is handed to at exit); the others are refused, and their
    // transfers under way end.
    void serve_only(std::uint32_t client);
    // Whether a requestor of `client` has received the whole text served
    // now, in any of its forms, and nothing of it is under way.
    bool delivered_to(std::uint32_t client) const;
    // When a requestor of `client` last asked for the text or took a piece.
    std::optional<Instant> last_seen(std::uint32_t client) const;
    // The program that made a window: every id a client makes shares the
    // bits outside the server's resource mask.
    std::uint32_t client_of(xcb_window_t window) const { return window & ~id_mask_; }

    std::optional<Instant> next_deadline() const;
    std::size_t transfers() const { return transfers_.size(); }

private:
    struct Transfer {
        xcb_window_t requestor = XCB_NONE;
        xcb_atom_t property = XCB_NONE;
        xcb_atom_t type = XCB_NONE;
        std::shared_ptr<const std::string> text;
        bool latin1 = false;
        std::size_t offset = 0;  // the next byte of the text to send
        Instant deadline;
    };

    // Writes the answer for one target; false when the target is not served.
    bool answer(xcb_window_t requestor, xcb_atom_t target, xcb_atom_t property, Instant now);
    bool answer_multiple(xcb_window_t requestor, xcb_atom_t property, Instant now);
    void send_text(xcb_window_t requestor, xcb_atom_t property, xcb_atom_t type, bool latin1, Instant now);
    void end_transfer(std::size_t index);
    // Selects the events of `window` we need now: its property deletions
    // while a transfer to it is under way, its end while it holds the whole
    // text (a program that ends takes its windows along, and its client's
    // ids go to the next program that connects).
    void watch(xcb_window_t window);
    // The programs that asked for the text served now.
    struct Program {
        std::uint32_t client = 0;
        Instant last_seen;
        std::vector<xcb_window_t> received;  // its windows that have the whole text
    };
    Program& program(xcb_window_t requestor, Instant now);
    void delivered(xcb_window_t requestor, Instant now);

    xcb_connection_t* connection_;
    xcb_window_t window_;  // our own
    const SelectionAtoms& atoms_;
    std::size_t max_property_;
    Millis timeout_;
    std::shared_ptr<const std::string> text_;
    xcb_timestamp_t since_ = XCB_CURRENT_TIME;
    std::vector<Transfer> transfers_;
    std::string piece_;  // a piece converted to Latin-1
    std::uint32_t id_mask_;
    std::optional<std::uint32_t> only_client_;
    std::vector<Program> programs_;
};

// The next piece of a UTF-8 text as Latin-1 (characters beyond U+00FF as
// "?"): at most `max_bytes` bytes, read from `offset`, which moves past the
// characters taken.
void latin1_piece(const std::string& utf8, std::size_t& offset, std::size_t max_bytes, std::string& out);

}  // namespace tl::app::runner
