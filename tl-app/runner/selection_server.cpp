/*
 * Answers selection requests for the copied text and runs the incremental transfers that carry
 * larger texts. on_request decides whether a request is ours, then answer (or answer_multiple,
 * which calls answer per pair) writes the data, with send_text writing the text whole or recording
 * a Transfer and announcing INCR. on_property_deleted moves each Transfer forward one piece at a
 * time, while expire, on_window_gone and end_transfer drop them. programs_ records which clients
 * asked and which of their windows hold the whole text; watch derives each requestor window's
 * event mask from transfers_ and programs_, so it is called after either changes.
 */
#include "runner/selection_server.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>

#include "tl/base/log.hpp"
#include "tl/base/unicode.hpp"

namespace tl::app::runner {

namespace {

// A MULTIPLE request: the most pairs converted (each may carry the whole
// text), and the largest list of pairs read; a longer one is refused whole.
constexpr std::size_t kMultipleServed = 512;
// Counted in bytes but passed to the property read in 32-bit units, so at most 262144 atoms, or
// 131072 pairs, are read.
constexpr std::uint32_t kMultipleLimit = 1 << 20;

// A SelectionNotify sent with an empty event mask goes to the client that made the requestor
// window; property None tells it the request was refused.
void notify(xcb_connection_t* connection, const xcb_selection_request_event_t& request, xcb_atom_t property) {
    xcb_selection_notify_event_t event{};
    event.response_type = XCB_SELECTION_NOTIFY;
    event.time = request.time;
    event.requestor = request.requestor;
    event.selection = request.selection;
    event.target = request.target;
    event.property = property;
    xcb_send_event(connection, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
}

// Always replaces the property. `count` is in units of `format`: bytes for 8, atoms or integers
// for 32.
void put(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property, xcb_atom_t type, std::uint8_t format,
         std::size_t count, const void* data) {
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, property, type, format,
                        static_cast<std::uint32_t>(count), data);
}

}  // namespace

// Each character yields exactly one output byte, so the loop stops after `max_bytes` characters
// while `offset` moves by their UTF-8 length. For example, "é€" gives 0xE9 then '?', and offset
// moves 2 + 3 = 5. With `max_bytes` 0 the piece is empty and offset stays put.
void latin1_piece(const std::string& utf8, std::size_t& offset, std::size_t max_bytes, std::string& out) {
    out.clear();
    while (offset < utf8.size() && out.size() < max_bytes) {
        const char32_t c = unicode::next_char(utf8, offset);
        out.push_back(c <= 0xFF ? static_cast<char>(static_cast<unsigned char>(c)) : '?');
    }
}

// The resource mask read from the setup is what client_of strips from a window id.
SelectionServer::SelectionServer(xcb_connection_t* connection, xcb_window_t window, const SelectionAtoms& atoms,
                                 std::size_t max_property, Millis timeout)
    : connection_(connection),
      window_(window),
      atoms_(atoms),
      max_property_(std::max<std::size_t>(max_property, 4)),
      timeout_(timeout),
      id_mask_(xcb_get_setup(connection)->resource_id_mask) {}

// Clearing programs_ makes every delivery record refer to the new text. Transfers already under
// way keep their own reference and finish with the old one.
void SelectionServer::serve(std::shared_ptr<const std::string> text, xcb_timestamp_t since) {
    text_ = std::move(text);
    since_ = since;
    programs_.clear();
}

// Walks backwards because end_transfer erases by index.
void SelectionServer::serve_only(std::uint32_t client) {
    only_client_ = client;
    for (std::size_t i = transfers_.size(); i-- > 0;) {
        if (client_of(transfers_[i].requestor) != client) end_transfer(i);
    }
}

// Both conditions are needed: a window may hold one form of the text while another form is still
// being transferred to the same client.
bool SelectionServer::delivered_to(std::uint32_t client) const {
    const bool delivered = std::any_of(programs_.begin(), programs_.end(),
                                       [&](const Program& p) { return p.client == client && !p.received.empty(); });
    return delivered && std::none_of(transfers_.begin(), transfers_.end(),
                                     [&](const Transfer& t) { return client_of(t.requestor) == client; });
}

std::optional<Instant> SelectionServer::last_seen(std::uint32_t client) const {
    for (const Program& r : programs_) {
        if (r.client == client) return r.last_seen;
    }
    return std::nullopt;
}

// Creates the client's record on its first request, and refreshes last_seen on every request or
// piece taken.
SelectionServer::Program& SelectionServer::program(xcb_window_t requestor, Instant now) {
    const std::uint32_t client = client_of(requestor);
    auto it = std::find_if(programs_.begin(), programs_.end(), [&](const Program& r) { return r.client == client; });
    if (it == programs_.end()) it = programs_.insert(programs_.end(), Program{client, now, {}});
    it->last_seen = now;
    return *it;
}

// Repeated deliveries to one window are recorded once. watch then selects its structure events, so
// its destruction clears the record.
void SelectionServer::delivered(xcb_window_t requestor, Instant now) {
    std::vector<xcb_window_t>& received = program(requestor, now).received;
    if (std::find(received.begin(), received.end(), requestor) != received.end()) return;
    received.push_back(requestor);
    watch(requestor);
}

void SelectionServer::on_request(const xcb_selection_request_event_t& request, Instant now) {
    // Requestors of the old conventions name no property: the target's
    // name serves as one.
    const xcb_atom_t property = request.property != XCB_NONE ? request.property : request.target;
    // A request made before we took the selection is not ours to answer.
    const bool ours = text_ != nullptr && request.selection == atoms_.clipboard &&
                      (request.time == XCB_CURRENT_TIME || since_ == XCB_CURRENT_TIME || request.time >= since_) &&
                      (!only_client_ || client_of(request.requestor) == *only_client_);
    // Every request gets a notify, so a refused or foreign one still ends the requestor's wait
    // with property None.
    bool answered = false;
    if (ours) program(request.requestor, now);
    // MULTIPLE is refused without a named property, because the list of pairs lives in that
    // property.
    if (ours && request.target == atoms_.multiple) {
        answered = request.property != XCB_NONE && answer_multiple(request.requestor, request.property, now);
    } else if (ours) {
        answered = answer(request.requestor, request.target, property, now);
    }
    notify(connection_, request, answered ? property : XCB_NONE);
}

bool SelectionServer::answer(xcb_window_t requestor, xcb_atom_t target, xcb_atom_t property, Instant now) {
    if (target == atoms_.targets) {
        const xcb_atom_t targets[] = {atoms_.targets,     atoms_.multiple,        atoms_.timestamp, atoms_.save_targets,
                                      atoms_.utf8_string, atoms_.text_plain_utf8, XCB_ATOM_STRING,  atoms_.text};
        put(connection_, requestor, property, XCB_ATOM_ATOM, 32, std::size(targets), targets);
    } else if (target == atoms_.timestamp) {
        put(connection_, requestor, property, XCB_ATOM_INTEGER, 32, 1, &since_);
    } else if (target == atoms_.save_targets) {
        // Asked by a clipboard manager only to learn that we know it: a
        // target with no data.
        put(connection_, requestor, property, atoms_.null, 32, 0, nullptr);
    } else if (target == atoms_.utf8_string || target == atoms_.text_plain_utf8) {
        send_text(requestor, property, target, false, now);
    } else if (target == atoms_.text) {
        send_text(requestor, property, atoms_.utf8_string, false, now);
    } else if (target == XCB_ATOM_STRING) {
        send_text(requestor, property, XCB_ATOM_STRING, true, now);
    } else {
        return false;
    }
    return true;
}

// The property holds pairs of (target, property); a pair we cannot answer,
// or one past the first kMultipleServed, gets None as its property, and the
// whole list is written back.
bool SelectionServer::answer_multiple(xcb_window_t requestor, xcb_atom_t property, Instant now) {
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection_, 0, requestor, property, atoms_.atom_pair, 0, kMultipleLimit / 4);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection_, cookie, nullptr);
    if (reply == nullptr) return false;
    if (reply->format != 32 || reply->type != atoms_.atom_pair || reply->bytes_after > 0) {
        std::free(reply);
        return false;
    }
    // A trailing atom with no partner is copied back unchanged, because the loop below only visits
    // full pairs.
    const int count = xcb_get_property_value_length(reply) / 4;
    std::vector<xcb_atom_t> pairs(static_cast<std::size_t>(count));
    std::memcpy(pairs.data(), xcb_get_property_value(reply), pairs.size() * 4);
    std::free(reply);
    for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
        const bool served =
            i / 2 < kMultipleServed && pairs[i + 1] != XCB_NONE && answer(requestor, pairs[i], pairs[i + 1], now);
        if (!served) pairs[i + 1] = XCB_NONE;
    }
    put(connection_, requestor, property, atoms_.atom_pair, 32, pairs.size(), pairs.data());
    return true;
}

void SelectionServer::send_text(xcb_window_t requestor, xcb_atom_t property, xcb_atom_t type, bool latin1,
                                Instant now) {
    const std::string& text = *text_;
    // The Latin-1 form is never longer than the UTF-8 one.
    if (text.size() <= max_property_) {
        if (latin1) {
            std::size_t offset = 0;
            // Passing the text's own size as the limit converts it whole, since output never
            // outruns input.
            latin1_piece(text, offset, text.size(), piece_);
            put(connection_, requestor, property, type, 8, piece_.size(), piece_.data());
            // Replacing the string releases the converted copy instead of keeping its capacity.
            piece_ = std::string();
        } else {
            put(connection_, requestor, property, type, 8, text.size(), text.data());
        }
        // It stays on the requestor's window, whatever becomes of us.
        delivered(requestor, now);
        return;
    }
    // A transfer to the same property of the same window starts afresh.
    for (std::size_t i = 0; i < transfers_.size(); ++i) {
        if (transfers_[i].requestor == requestor && transfers_[i].property == property) {
            end_transfer(i);
            break;
        }
    }
    // The requestor's deletions of the property are what we wait for: they
    // are watched before it can see the first one.
    transfers_.push_back(Transfer{requestor, property, type, text_, latin1, 0, now + timeout_});
    watch(requestor);
    // A lower bound of the size: a character takes at most 4 bytes.
    const std::size_t size = latin1 ? text.size() / 4 : text.size();
    const std::uint32_t bound =
        static_cast<std::uint32_t>(std::min<std::size_t>(size, std::numeric_limits<std::uint32_t>::max()));
    put(connection_, requestor, property, atoms_.incr, 32, 1, &bound);
}

// The requestor deletes the property once it has read a piece, and that is the cue for the next
// one. send_text keeps at most one transfer per window and property, so the first match is the
// only one.
void SelectionServer::on_property_deleted(xcb_window_t window, xcb_atom_t property, Instant now) {
    for (std::size_t i = 0; i < transfers_.size(); ++i) {
        Transfer& t = transfers_[i];
        if (t.requestor != window || t.property != property) continue;
        const std::string& text = *t.text;
        program(window, now);
        // The empty piece is written only after the requestor has taken the last non-empty one, so
        // the transfer takes one more deletion than there are pieces.
        if (t.offset >= text.size()) {
            // The last piece was taken: an empty piece ends the transfer.
            put(connection_, window, property, t.type, 8, 0, nullptr);
            // Compared before end_transfer drops the reference. A transfer of an older text
            // completes but counts as no delivery.
            const bool current = t.text == text_;
            end_transfer(i);
            if (current) delivered(window, now);
            return;
        }
        if (t.latin1) {
            // latin1_piece advances t.offset itself; the UTF-8 branch below advances it by hand.
            latin1_piece(text, t.offset, max_property_, piece_);
            put(connection_, window, property, t.type, 8, piece_.size(), piece_.data());
        } else {
            const std::size_t length = std::min(max_property_, text.size() - t.offset);
            put(connection_, window, property, t.type, 8, length, text.data() + t.offset);
            t.offset += length;
        }
        t.deadline = now + timeout_;
        return;
    }
}

// Erases directly rather than through end_transfer, so no event mask is set on a window that no
// longer exists.
void SelectionServer::on_window_gone(xcb_window_t window) {
    for (std::size_t i = transfers_.size(); i-- > 0;) {
        if (transfers_[i].requestor == window) {
            transfers_.erase(transfers_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    for (Program& p : programs_) std::erase(p.received, window);
}

// A deadline passes only when no piece was taken for a whole timeout, because each piece resets
// it. The walk goes backwards because entries are erased by index.
void SelectionServer::expire(Instant now) {
    for (std::size_t i = transfers_.size(); i-- > 0;) {
        if (transfers_[i].deadline > now) continue;
        TL_LOG(Info, "tl_app::runner", "剪贴板的读取方不再读取，传输已放弃",
               {{"window", std::to_string(transfers_[i].requestor)},
                {"sent", std::to_string(transfers_[i].offset)},
                {"size", std::to_string(transfers_[i].text->size())}});
        end_transfer(i);
    }
}

// Nullopt when nothing is under way, so the caller's wait is not bounded by the server.
std::optional<Instant> SelectionServer::next_deadline() const {
    std::optional<Instant> next;
    for (const Transfer& t : transfers_) {
        if (!next || t.deadline < *next) next = t.deadline;
    }
    return next;
}

// The requestor is copied out before the erase, then re-watched so its mask reflects whatever
// transfers or deliveries it still has.
void SelectionServer::end_transfer(std::size_t index) {
    const xcb_window_t window = transfers_[index].requestor;
    transfers_.erase(transfers_.begin() + static_cast<std::ptrdiff_t>(index));
    watch(window);
    // With no transfer left, the conversion buffer's memory is released.
    if (transfers_.empty()) piece_ = std::string();
}

// A window under transfer needs its property deletions and its destruction. A window that only
// holds the text needs its destruction. Otherwise its mask is cleared, which leaves our client
// selecting no events on it.
void SelectionServer::watch(xcb_window_t window) {
    if (window == window_) return;  // our own window keeps the events it always gets
    const bool transfer =
        std::any_of(transfers_.begin(), transfers_.end(), [&](const Transfer& t) { return t.requestor == window; });
    const bool holds = std::any_of(programs_.begin(), programs_.end(), [&](const Program& p) {
        return std::find(p.received.begin(), p.received.end(), window) != p.received.end();
    });
    std::uint32_t mask = XCB_EVENT_MASK_NO_EVENT;
    if (transfer) mask = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    if (!transfer && holds) mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_, window, XCB_CW_EVENT_MASK, &mask);
}

}  // namespace tl::app::runner
