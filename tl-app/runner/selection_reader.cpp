/*
 * Reads the CLIPBOARD selection into UTF-8 text for one paste at a time, driven by the caller's
 * event loop. start asks the owner for UTF8_STRING, then on_notify, on_new_value and expire move
 * the read from Asked, possibly through Incremental, back to Idle. STRING answers come as Latin-1,
 * so they are converted. Any end stores a ReadOutcome tagged with the paste's id. Reads past the
 * byte limit stop and are flagged too large.
 */
#include "runner/selection_reader.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "tl/base/log.hpp"
#include "tl/base/memory.hpp"
#include "tl/base/unicode.hpp"

namespace tl::app::runner {

namespace {

// Owns one reply and frees it at scope end; it is null when the request failed.
struct PropertyReply {
    xcb_get_property_reply_t* reply = nullptr;
    ~PropertyReply() { std::free(reply); }
};

// `length`: in 4-byte units, as the protocol counts it.
PropertyReply get_property(xcb_connection_t* connection, bool remove, xcb_window_t window, xcb_atom_t property,
                           std::uint32_t length) {
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, remove ? 1 : 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, length);
    return PropertyReply{xcb_get_property_reply(connection, cookie, nullptr)};
}

// Rounds the byte count up to whole 4-byte units, e.g. 10 bytes gives 3 units, capped so the
// protocol's count cannot overflow.
std::uint32_t units_for(std::size_t bytes) {
    return static_cast<std::uint32_t>(std::min<std::size_t>(bytes / 4 + 1, 0x3FFFFFFF));
}

}  // namespace

// Each byte is its own code point, so bytes from 0x80 up take two bytes in UTF-8 and the text may
// grow to twice its size.
std::string utf8_from_latin1(std::string_view latin1) {
    std::string out;
    out.reserve(latin1.size());
    for (char c : latin1) unicode::append_utf8(out, static_cast<unsigned char>(c));
    return out;
}

SelectionReader::SelectionReader(xcb_connection_t* connection, xcb_window_t window, const SelectionAtoms& atoms,
                                 std::size_t limit, Millis timeout)
    : connection_(connection), window_(window), atoms_(atoms), limit_(limit), timeout_(timeout) {}

void SelectionReader::start(std::uint64_t id, Instant now) {
    abandon();
    id_ = id;
    // Each start moves to the next paste property, wrapping after the last slot.
    slot_ = (slot_ + 1) % atoms_.paste.size();
    property_ = atoms_.paste[slot_];
    // What an abandoned read of this property may have left.
    xcb_delete_property(connection_, window_, property_);
    ask(atoms_.utf8_string, now);
}

void SelectionReader::abandon() {
    stage_ = Stage::Idle;
    data_ = std::string();
    outcome_.reset();
}

void SelectionReader::ask(xcb_atom_t target, Instant now) {
    stage_ = Stage::Asked;
    target_ = target;
    xcb_convert_selection(connection_, window_, atoms_.clipboard, target, property_, XCB_CURRENT_TIME);
    deadline_ = now + timeout_;
}

void SelectionReader::on_notify(const xcb_selection_notify_event_t& event, Instant now) {
    // Notifications for another window, selection or target, or with no read asked, belong to no
    // current read.
    if (stage_ != Stage::Asked || event.requestor != window_ || event.selection != atoms_.clipboard ||
        event.target != target_) {
        return;
    }
    if (event.property == XCB_NONE) {
        // No owner, or no UTF-8 form: programs of the old conventions
        // still offer Latin-1.
        if (target_ == atoms_.utf8_string) {
            ask(XCB_ATOM_STRING, now);
        } else {
            finish();
        }
        return;
    }
    if (event.property != property_) return;
    read_whole(now);
}

void SelectionReader::read_whole(Instant now) {
    // Its type and size first, then the text only when it fits.
    const PropertyReply head = get_property(connection_, false, window_, property_, 0);
    if (head.reply == nullptr) return finish();
    type_ = head.reply->type;
    const std::size_t size = head.reply->bytes_after;
    if (type_ == atoms_.incr) {
        // An INCR value is a 32-bit lower bound on the total size, which is read to reserve room
        // and to check the limit early.
        const PropertyReply bound = get_property(connection_, true, window_, property_, 1);
        std::uint32_t at_least = 0;
        if (bound.reply != nullptr && xcb_get_property_value_length(bound.reply) >= 4) {
            std::memcpy(&at_least, xcb_get_property_value(bound.reply), 4);
        }
        // Reading it with delete asked for the first piece (which may be
        // here already: the property is deleted only if it held more).
        if (bound.reply == nullptr || bound.reply->bytes_after > 0) {
            xcb_delete_property(connection_, window_, property_);
        }
        if (at_least > limit_) return finish({}, true);
        stage_ = Stage::Incremental;
        // The type is cleared so that the pieces' own type later decides the Latin-1 conversion.
        type_ = XCB_NONE;
        memory::reserve_large(data_, at_least);
        deadline_ = now + timeout_;
        return;
    }
    if (size > limit_) {
        xcb_delete_property(connection_, window_, property_);
        return finish({}, true);
    }
    // Reading with delete tells the owner that the transfer is complete.
    const PropertyReply whole = get_property(connection_, true, window_, property_, units_for(size));
    if (whole.reply == nullptr) return finish();
    const auto length = static_cast<std::size_t>(xcb_get_property_value_length(whole.reply));
    memory::reserve_large(data_, length);
    data_.append(static_cast<const char*>(xcb_get_property_value(whole.reply)), length);
    finish_text();
}

void SelectionReader::on_new_value(xcb_atom_t property, Instant now) {
    if (stage_ != Stage::Incremental || property != property_) return;
    // Reading with delete asks for the next piece; a piece that goes past
    // the limit is left where it is, and the owner waits in vain.
    const std::size_t room = limit_ - data_.size();
    const PropertyReply piece = get_property(connection_, true, window_, property_, units_for(room));
    if (piece.reply == nullptr) return finish();
    const auto length = static_cast<std::size_t>(xcb_get_property_value_length(piece.reply));
    // bytes_after above zero means the piece held more than the remaining room.
    if (piece.reply->bytes_after > 0 || length > room) return finish({}, true);
    if (piece.reply->type == XCB_NONE) return;  // the property was deleted meanwhile
    // A zero-length piece marks the end of an incremental transfer.
    if (length == 0) return finish_text();
    type_ = piece.reply->type;
    data_.append(static_cast<const char*>(xcb_get_property_value(piece.reply)), length);
    // Each piece renews the deadline, so only a stall between pieces times the read out.
    deadline_ = now + timeout_;
}

void SelectionReader::expire(Instant now) {
    if (stage_ == Stage::Idle || now < deadline_) return;
    TL_LOG(Warn, "tl_app::runner", "剪贴板的所有者没有及时交出内容", {{"received", std::to_string(data_.size())}});
    finish();
}

std::optional<Instant> SelectionReader::deadline() const {
    if (stage_ == Stage::Idle) return std::nullopt;
    return deadline_;
}

void SelectionReader::finish_text() {
    // Types other than STRING are taken as UTF-8, and any invalid sequences are repaired before
    // the text is handed on.
    std::string text = type_ == XCB_ATOM_STRING ? utf8_from_latin1(data_) : std::move(data_);
    if (!unicode::is_valid_utf8(text)) text = unicode::to_valid_utf8(text);
    finish(std::move(text));
}

void SelectionReader::finish(std::string text, bool too_large) {
    if (too_large) {
        TL_LOG(Info, "tl_app::runner", "剪贴板的内容超过上限，粘贴已停止", {{"limit", std::to_string(limit_)}});
    }
    stage_ = Stage::Idle;
    data_ = std::string();
    // The id lets the caller match this outcome to the paste it started, and a failed read leaves
    // the text empty.
    outcome_ = ReadOutcome{id_, std::move(text), nullptr, too_large};
}

}  // namespace tl::app::runner
