// The reading half of the clipboard: asks the clipboard's owner for its text
// on the clipboard's own connection and gathers it, in one piece or over the
// incremental transfer (INCR), never waiting for the owner: each answer is
// an event. It stops as soon as the text passes the limit, and gives up on
// an owner that does not answer in time.
#pragma once

#include <xcb/xcb.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "runner/selection_atoms.hpp"
#include "tl/app/app/services.hpp"

namespace tl::app::runner {

struct ReadOutcome {
    std::uint64_t id = 0;  // the read it answers
    // Valid UTF-8, empty when there was none: read from the owner, or the
    // program's own text, shared.
    std::string text = {};
    std::shared_ptr<const std::string> shared = {};
    bool too_large = false;
};

class SelectionReader {
public:
    SelectionReader(xcb_connection_t* connection, xcb_window_t window, const SelectionAtoms& atoms, std::size_t limit,
                    Millis timeout);

    // Starts read `id`; one still on its way is abandoned.
    void start(std::uint64_t id, Instant now);
    void abandon();
    bool busy() const { return stage_ != Stage::Idle; }
    std::uint64_t id() const { return id_; }

    void on_notify(const xcb_selection_notify_event_t& event, Instant now);
    // A property of our window got a new value.
    void on_new_value(xcb_atom_t property, Instant now);
    void expire(Instant now);
    std::optional<Instant> deadline() const;

    // The outcome of the read that ended, handed out once.
    std::optional<ReadOutcome> take_outcome() { return std::exchange(outcome_, std::nullopt); }

private:
    enum class Stage { Idle, Asked, Incremental };
    void ask(xcb_atom_t target, Instant now);
    void read_whole(Instant now);
    void finish(std::string text = {}, bool too_large = false);
    void finish_text();

    xcb_connection_t* connection_;
    xcb_window_t window_;
    const SelectionAtoms& atoms_;
    std::size_t limit_;
    Millis timeout_;

    Stage stage_ = Stage::Idle;
    std::uint64_t id_ = 0;
    std::size_t slot_ = 0;
    xcb_atom_t property_ = XCB_NONE;
    xcb_atom_t target_ = XCB_NONE;
    xcb_atom_t type_ = XCB_NONE;  // of the data that arrived
    std::string data_;
    Instant deadline_{};
    std::optional<ReadOutcome> outcome_;
};

// Latin-1 bytes as UTF-8.
std::string utf8_from_latin1(std::string_view latin1);

}  // namespace tl::app::runner
