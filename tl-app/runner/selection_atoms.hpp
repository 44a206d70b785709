// The atoms of the clipboard's conversations with other programs, interned
// once on the clipboard's own connection.
#pragma once

#include <xcb/xcb.h>

#include <array>

namespace tl::app::runner {

struct SelectionAtoms {
    xcb_atom_t clipboard = XCB_NONE;
    xcb_atom_t clipboard_manager = XCB_NONE;
    // Targets: what a requestor may ask the text as.
    xcb_atom_t targets = XCB_NONE;
    xcb_atom_t multiple = XCB_NONE;
    xcb_atom_t timestamp = XCB_NONE;
    xcb_atom_t save_targets = XCB_NONE;
    xcb_atom_t utf8_string = XCB_NONE;
    xcb_atom_t text_plain_utf8 = XCB_NONE;  // text/plain;charset=utf-8
    xcb_atom_t text = XCB_NONE;
    // Property types.
    xcb_atom_t incr = XCB_NONE;
    xcb_atom_t atom_pair = XCB_NONE;
    xcb_atom_t null = XCB_NONE;
    // Properties of our own window: the one whose change tells the server's
    // time, and the ones pastes arrive in (a fresh one for each paste in
    // turn, so a late answer to an abandoned paste is never taken for the
    // current one).
    xcb_atom_t time_probe = XCB_NONE;
    std::array<xcb_atom_t, 4> paste{};
};

// All of them, or nothing when the server did not answer.
bool intern_selection_atoms(xcb_connection_t* connection, SelectionAtoms& atoms);

}  // namespace tl::app::runner
