// The clipboard's thread: it takes the interface thread's requests (own a
// text, read the clipboard, quit), hands each event of the clipboard's
// connection to its handler, and waits for the next one or a deadline.
#include <poll.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>

#include "runner/selection_server.hpp"
#include "runner/x11_selection.hpp"
#include "tl/base/log.hpp"

namespace tl::app::runner {

namespace {

// The longest the program waits at exit for a clipboard manager to take the
// text, counted from the close, whatever arrives meanwhile.
constexpr Millis kHandoverLimit{2'000};
// A manager reads the text in each form it is offered, one after the other:
// it has what it wants once it has the whole text and asked nothing more for
// this long.
constexpr Millis kManagerDone{300};
constexpr std::uint8_t kBadWindow = 3;

// A clear older than `since` (our latest taking) is stale.
bool older(xcb_timestamp_t time, xcb_timestamp_t since) {
    return since != XCB_CURRENT_TIME && time != XCB_CURRENT_TIME && static_cast<std::int32_t>(time - since) < 0;
}

}  // namespace

class X11Selection::Thread {
public:
    Thread(X11Selection& self, xcb_connection_t* connection, xcb_window_t window, const SelectionAtoms& atoms)
        : self_(self),
          c_(connection),
          window_(window),
          atoms_(atoms),
          server_(connection, window, atoms, self.max_property_, self.limits_.timeout),
          reader_(connection, window, atoms, self.limits_.read_limit, self.limits_.timeout) {}

    // One turn: false once the thread is to end.
    bool turn() {
        if (take_requests(Clock::now()) && !handover_ && !begin_handover(Clock::now())) return false;
        while (xcb_generic_event_t* event = xcb_poll_for_event(c_)) {
            on_event(event, Clock::now());
            std::free(event);
        }
        if (xcb_connection_has_error(c_)) {
            connection_lost();
            return false;
        }
        const Instant now = Clock::now();
        server_.expire(now);
        reader_.expire(now);
        deliver_read();
        if (handover_ && handover_over(now)) return false;
        xcb_flush(c_);
        wait();
        return true;
    }

    // What stays written when the thread ends reaches the server.
    void end() { xcb_flush(c_); }

private:
    // The hand-over to a clipboard manager at exit.
    struct Handover {
        std::uint32_t manager = 0;  // its client
        Instant deadline;
        bool saved = false;  // it said it has the text
    };

    // The interface thread's requests; true when it asks the thread to end.
    bool take_requests(Instant now) {
        bool quit = false;
        bool own_asked = false;
        std::uint64_t wanted = 0;
        {
            std::lock_guard lock(self_.mutex_);
            quit = self_.quit_;
            if (self_.own_sequence_ != own_taken_) {
                own_taken_ = self_.own_sequence_;
                own_text_ = std::exchange(self_.own_request_, nullptr);
                own_asked = true;
            }
            wanted = self_.read_wanted_;
        }
        if (own_asked) {
            // Appending nothing to a property of our window brings back a
            // PropertyNotify with the server's time.
            xcb_change_property(c_, XCB_PROP_MODE_APPEND, window_, atoms_.time_probe, XCB_ATOM_INTEGER, 32, 0, nullptr);
            own_probing_ = true;
        }
        if (wanted != reading_) {
            reading_ = wanted;
            if (reading_ == 0) {
                reader_.abandon();
            } else {
                reader_.start(reading_, now);
            }
        }
        return quit;
    }

    void on_event(const xcb_generic_event_t* event, Instant now) {
        switch (event->response_type & 0x7F) {
            case 0: return on_error(*reinterpret_cast<const xcb_generic_error_t*>(event));
            case XCB_SELECTION_REQUEST:
                return server_.on_request(*reinterpret_cast<const xcb_selection_request_event_t*>(event), now);
            case XCB_SELECTION_CLEAR: return on_clear(*reinterpret_cast<const xcb_selection_clear_event_t*>(event));
            case XCB_SELECTION_NOTIFY:
                return on_notify(*reinterpret_cast<const xcb_selection_notify_event_t*>(event), now);
            case XCB_PROPERTY_NOTIFY:
                return on_property(*reinterpret_cast<const xcb_property_notify_event_t*>(event), now);
            case XCB_DESTROY_NOTIFY:
                return server_.on_window_gone(reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window);
            default: return;
        }
    }

    void on_error(const xcb_generic_error_t& error) {
        // A requestor that went away before its answer was written.
        if (error.error_code == kBadWindow) server_.on_window_gone(error.resource_id);
        TL_LOG(Debug, "tl_app::runner", "剪贴板的请求被窗口系统拒绝",
               {{"error", std::to_string(error.error_code)},
                {"request", std::to_string(error.major_code)},
                {"resource", std::to_string(error.resource_id)}});
    }

    // Any program can send a clear: only one that is not stale, while the
    // server no longer names our window the owner, means the clipboard is
    // another's now.
    void on_clear(const xcb_selection_clear_event_t& clear) {
        if (clear.selection != atoms_.clipboard || older(clear.time, owned_since_) || owns_clipboard()) return;
        server_.serve(nullptr, XCB_CURRENT_TIME);
        std::lock_guard lock(self_.mutex_);
        self_.owned_.reset();
    }

    void on_notify(const xcb_selection_notify_event_t& notify, Instant now) {
        if (notify.selection != atoms_.clipboard_manager) return reader_.on_notify(notify, now);
        if (handover_ && notify.target == atoms_.save_targets) handover_->saved = true;
    }

    void on_property(const xcb_property_notify_event_t& change, Instant now) {
        if (change.state == XCB_PROPERTY_DELETE) {
            server_.on_property_deleted(change.window, change.atom, now);
        } else if (change.window == window_ && change.atom == atoms_.time_probe) {
            if (own_probing_) take_selection(change.time);
        } else if (change.window == window_) {
            reader_.on_new_value(change.atom, now);
        }
    }

    bool owns_clipboard() {
        xcb_get_selection_owner_reply_t* reply =
            xcb_get_selection_owner_reply(c_, xcb_get_selection_owner(c_, atoms_.clipboard), nullptr);
        const bool ours = reply != nullptr && reply->owner == window_;
        std::free(reply);
        return ours;
    }

    // The server's time is known: the selection is taken at that time, and
    // asked back whether it is ours.
    void take_selection(xcb_timestamp_t time) {
        own_probing_ = false;
        xcb_set_selection_owner(c_, window_, atoms_.clipboard, time);
        xcb_get_selection_owner_reply_t* reply =
            xcb_get_selection_owner_reply(c_, xcb_get_selection_owner(c_, atoms_.clipboard), nullptr);
        const bool answered = reply != nullptr;
        const bool ours = answered && reply->owner == window_;
        std::free(reply);
        std::optional<SelectionFailure> failure;
        if (ours) {
            owned_since_ = time;
            server_.serve(own_text_, time);
        } else {
            own_text_.reset();
            server_.serve(nullptr, XCB_CURRENT_TIME);
            failure = answered ? SelectionFailure::Occupied : SelectionFailure::NoConnection;
        }
        std::lock_guard lock(self_.mutex_);
        self_.own_answered_ = own_taken_;
        self_.own_result_ = failure;
        self_.owned_ = std::exchange(own_text_, nullptr);
        self_.answered_.notify_all();
    }

    // At exit: a running clipboard manager that does not have the text yet
    // is asked to save it (SAVE_TARGETS) and is the only one served until it
    // has it or the time is up. False: nothing to hand over.
    bool begin_handover(Instant now) {
        if (!server_.serving() || xcb_connection_has_error(c_)) return false;
        xcb_get_selection_owner_reply_t* reply =
            xcb_get_selection_owner_reply(c_, xcb_get_selection_owner(c_, atoms_.clipboard_manager), nullptr);
        const xcb_window_t manager = reply != nullptr ? reply->owner : XCB_NONE;
        std::free(reply);
        // Managers that watch the clipboard read each new text as soon as
        // it is copied.
        if (manager == XCB_NONE || has_text(server_.client_of(manager), now)) return false;
        server_.serve_only(server_.client_of(manager));
        xcb_convert_selection(c_, window_, atoms_.clipboard_manager, atoms_.save_targets, XCB_NONE, XCB_CURRENT_TIME);
        handover_ = Handover{server_.client_of(manager), now + kHandoverLimit};
        return true;
    }

    bool handover_over(Instant now) const {
        return handover_->saved || has_text(handover_->manager, now) || now >= handover_->deadline;
    }

    bool has_text(std::uint32_t client, Instant now) const {
        const std::optional<Instant> seen = server_.last_seen(client);
        return server_.delivered_to(client) && seen && now - *seen >= kManagerDone;
    }

    void connection_lost() {
        TL_LOG(Warn, "tl_app::runner", "剪贴板与窗口系统的连接已断开");
        self_.broken_.store(true);
        {
            std::lock_guard lock(self_.mutex_);
            self_.owned_.reset();
            self_.answered_.notify_all();
        }
        if (reading_ != 0 && reader_.busy()) {
            reader_.abandon();
            std::lock_guard lock(self_.mutex_);
            if (self_.read_current_ == reading_) self_.read_outcome_ = ReadOutcome{reading_};
        }
        self_.arrived_.store(true);
        if (self_.on_arrival_) self_.on_arrival_();
    }

    // A paste that arrived goes to the interface thread, if it still waits.
    void deliver_read() {
        std::optional<ReadOutcome> outcome = reader_.take_outcome();
        if (!outcome) return;
        {
            std::lock_guard lock(self_.mutex_);
            if (outcome->id != self_.read_current_) return;
            self_.read_outcome_ = std::move(*outcome);
        }
        self_.arrived_.store(true);
        if (self_.on_arrival_) self_.on_arrival_();
    }

    // Until an event, a wake-up or the next deadline.
    void wait() {
        std::optional<Instant> deadline = server_.next_deadline();
        std::optional<Instant> handover_check;
        if (handover_) {
            handover_check = handover_->deadline;
            // When the manager would have been quiet long enough.
            const std::optional<Instant> seen = server_.last_seen(handover_->manager);
            if (server_.delivered_to(handover_->manager) && seen) {
                handover_check = std::min(*handover_check, *seen + kManagerDone);
            }
        }
        for (const std::optional<Instant> other : {reader_.deadline(), handover_check}) {
            if (other && (!deadline || *other < *deadline)) deadline = other;
        }
        int wait_ms = -1;
        if (deadline) {
            const auto left = std::chrono::ceil<Millis>(*deadline - Clock::now()).count();
            wait_ms = static_cast<int>(std::clamp<long long>(left, 0, 60'000));
        }
        pollfd fds[2] = {{xcb_get_file_descriptor(c_), POLLIN, 0}, {self_.wake_fd_, POLLIN, 0}};
        ::poll(fds, 2, wait_ms);
        if ((fds[1].revents & POLLIN) != 0) {
            std::uint64_t count = 0;
            [[maybe_unused]] const ssize_t n = ::read(self_.wake_fd_, &count, sizeof count);
        }
    }

    X11Selection& self_;
    xcb_connection_t* const c_;
    const xcb_window_t window_;
    const SelectionAtoms& atoms_;
    SelectionServer server_;
    SelectionReader reader_;
    std::uint64_t own_taken_ = 0;  // the last ownership request taken up
    std::shared_ptr<const std::string> own_text_;
    bool own_probing_ = false;  // waiting for the server's time
    xcb_timestamp_t owned_since_ = XCB_CURRENT_TIME;
    std::uint64_t reading_ = 0;
    std::optional<Handover> handover_;
};

void X11Selection::run(xcb_connection_t* connection, xcb_window_t window, const SelectionAtoms& atoms) {
    Thread thread(*this, connection, window, atoms);
    while (thread.turn()) {
    }
    thread.end();
    // The thread ends: nothing is served any more.
    std::lock_guard lock(mutex_);
    owned_.reset();
}

}  // namespace tl::app::runner
