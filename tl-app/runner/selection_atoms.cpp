/*
 * Interns the clipboard's fixed atoms and one paste property per slot of SelectionAtoms::paste on
 * one xcb connection. Every request is sent before any reply is collected, and each answer is
 * written straight into its field.
 */
#include "runner/selection_atoms.hpp"

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace tl::app::runner {

bool intern_selection_atoms(xcb_connection_t* connection, SelectionAtoms& atoms) {
    std::vector<std::pair<std::string, xcb_atom_t*>> wanted = {
        {"CLIPBOARD", &atoms.clipboard},
        {"CLIPBOARD_MANAGER", &atoms.clipboard_manager},
        {"TARGETS", &atoms.targets},
        {"MULTIPLE", &atoms.multiple},
        {"TIMESTAMP", &atoms.timestamp},
        {"SAVE_TARGETS", &atoms.save_targets},
        {"UTF8_STRING", &atoms.utf8_string},
        {"text/plain;charset=utf-8", &atoms.text_plain_utf8},
        {"TEXT", &atoms.text},
        {"INCR", &atoms.incr},
        {"ATOM_PAIR", &atoms.atom_pair},
        {"NULL", &atoms.null},
        {"TL_CLIPBOARD_TIME", &atoms.time_probe},
    };
    // Paste properties are numbered from 0 by slot, so the four slots end in _0 to _3.
    for (std::size_t i = 0; i < atoms.paste.size(); ++i) {
        wanted.emplace_back("TL_CLIPBOARD_PASTE_" + std::to_string(i), &atoms.paste[i]);
    }
    // All requests first, then the answers: one round trip.
    std::vector<xcb_intern_atom_cookie_t> cookies;
    cookies.reserve(wanted.size());
    for (const auto& [name, atom] : wanted) {
        // The 0 asks the server to create any name it does not yet know, so a reply always carries
        // an atom.
        cookies.push_back(xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.c_str()));
    }
    bool all = true;
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookies[i], nullptr);
        // A missing reply leaves that field as it was and makes the result false, while the
        // remaining replies are still collected.
        if (reply == nullptr) {
            all = false;
            continue;
        }
        *wanted[i].second = reply->atom;
        std::free(reply);
    }
    return all;
}

}  // namespace tl::app::runner
