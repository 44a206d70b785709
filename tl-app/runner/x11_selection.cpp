#include "runner/x11_selection.hpp"

#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>

#include "runner/selection_atoms.hpp"
#include "runner/selection_server.hpp"
#include "tl/base/log.hpp"

namespace tl::app::runner {

namespace {

// How long the interface thread waits for the server to confirm the owner.
constexpr Millis kOwnWait{2'000};
// ChangeProperty's header, with the length field of big requests.
constexpr std::size_t kRequestHeader = 28;
// The largest piece written in one request, below what servers with big
// requests take (16 MiB): xclip reads a 60 MB text in 1.3-3 s in pieces of
// 1 MiB, in about 4 s in pieces of 4 or 16 MiB, which the server is slower
// to take in and hand out.
constexpr std::size_t kMaxPiece = 1 << 20;
constexpr std::uint8_t kBadWindow = 3;

xcb_screen_t* screen_of(xcb_connection_t* connection, int number) {
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (; it.rem > 0; --number, xcb_screen_next(&it)) {
        if (number == 0) return it.data;
    }
    return nullptr;
}

}  // namespace

struct X11Selection::Connection {
    xcb_connection_t* connection = nullptr;
    xcb_window_t window = XCB_NONE;
    SelectionAtoms atoms;
    ~Connection() {
        if (connection != nullptr) xcb_disconnect(connection);
    }
};

std::unique_ptr<X11Selection> X11Selection::open(const char* display, std::function<void()> on_arrival,
                                                 SelectionLimits limits) {
    auto x = std::make_unique<Connection>();
    int screen_number = 0;
    x->connection = xcb_connect(display, &screen_number);
    if (xcb_connection_has_error(x->connection)) return nullptr;
    xcb_screen_t* screen = screen_of(x->connection, screen_number);
    if (screen == nullptr) return nullptr;
    // Unmapped and input-only: it exists to own the selection and to
    // receive what other programs put on its properties.
    x->window = xcb_generate_id(x->connection);
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    const xcb_void_cookie_t created =
        xcb_create_window_checked(x->connection, XCB_COPY_FROM_PARENT, x->window, screen->root, 0, 0, 1, 1, 0,
                                  XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    if (xcb_generic_error_t* error = xcb_request_check(x->connection, created)) {
        std::free(error);
        return nullptr;
    }
    if (!intern_selection_atoms(x->connection, x->atoms)) return nullptr;
    return std::unique_ptr<X11Selection>(new X11Selection(std::move(x), std::move(on_arrival), limits));
}

X11Selection::X11Selection(std::unique_ptr<Connection> connection, std::function<void()> on_arrival,
                           SelectionLimits limits)
    : connection_(std::move(connection)), on_arrival_(std::move(on_arrival)), limits_(limits) {
    // Big requests, when the server has them, are asked for here.
    const std::size_t server_limit =
        static_cast<std::size_t>(xcb_get_maximum_request_length(connection_->connection)) * 4;
    max_property_ = std::min(server_limit > kRequestHeader ? server_limit - kRequestHeader : 4, kMaxPiece);
    if (limits_.max_property > 0) max_property_ = std::min(max_property_, limits_.max_property);
    wake_fd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    thread_ = std::thread([this] { run(); });
    ::pthread_setname_np(thread_.native_handle(), "tl-clipboard");
}

X11Selection::~X11Selection() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake_thread();
    if (thread_.joinable()) thread_.join();
    if (wake_fd_ >= 0) ::close(wake_fd_);
}

void X11Selection::wake_thread() {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(wake_fd_, &one, sizeof one);
}

std::optional<SelectionFailure> X11Selection::own(std::shared_ptr<const std::string> text) {
    if (broken_.load()) return SelectionFailure::NoConnection;
    std::unique_lock lock(mutex_);
    const std::uint64_t sequence = ++own_sequence_;
    own_request_ = std::move(text);
    lock.unlock();
    wake_thread();
    lock.lock();
    const bool answered =
        answered_.wait_for(lock, kOwnWait, [&] { return own_answered_ >= sequence || broken_.load(); });
    if (own_answered_ >= sequence) return own_result_;
    return answered ? SelectionFailure::NoConnection : SelectionFailure::NoAnswer;
}

std::shared_ptr<const std::string> X11Selection::owned_text() const {
    std::lock_guard lock(mutex_);
    return owned_;
}

void X11Selection::request_read() {
    {
        std::lock_guard lock(mutex_);
        const std::uint64_t id = ++read_sequence_;
        read_current_ = id;
        read_outcome_.reset();
        if (owned_) {
            // Our own text needs no trip through the server.
            const bool too_large = owned_->size() > limits_.read_limit;
            read_outcome_ = ReadOutcome{id, {}, too_large ? nullptr : owned_, too_large};
            read_wanted_ = 0;
        } else {
            read_wanted_ = id;
        }
    }
    wake_thread();
}

void X11Selection::cancel_read() {
    {
        std::lock_guard lock(mutex_);
        read_current_ = 0;
        read_wanted_ = 0;
        read_outcome_.reset();
    }
    wake_thread();
}

std::optional<ReadOutcome> X11Selection::take_read() {
    std::lock_guard lock(mutex_);
    if (!read_outcome_ || read_outcome_->id != read_current_) return std::nullopt;
    read_current_ = 0;
    return std::exchange(read_outcome_, std::nullopt);
}

void X11Selection::run() {
    xcb_connection_t* const c = connection_->connection;
    const xcb_window_t window = connection_->window;
    const SelectionAtoms& atoms = connection_->atoms;
    SelectionServer server(c, window, atoms, max_property_, limits_.timeout);
    SelectionReader reader(c, window, atoms, limits_.read_limit, limits_.timeout);

    std::uint64_t own_taken = 0;  // the last ownership request taken up
    std::shared_ptr<const std::string> own_text;
    bool own_probing = false;  // waiting for the server's time
    xcb_timestamp_t owned_since = XCB_CURRENT_TIME;
    std::uint64_t reading = 0;
    bool handing_over = false;  // at exit, to a clipboard manager
    bool handed_over = false;
    Instant last_activity = Clock::now();

    auto answer_own = [&](std::optional<SelectionFailure> result, std::shared_ptr<const std::string> owned) {
        std::lock_guard lock(mutex_);
        own_answered_ = own_taken;
        own_result_ = result;
        owned_ = std::move(owned);
        answered_.notify_all();
    };
    auto lost_selection = [&] {
        server.serve(nullptr, XCB_CURRENT_TIME);
        std::lock_guard lock(mutex_);
        owned_.reset();
    };
    auto still_owner = [&] {
        xcb_get_selection_owner_reply_t* reply =
            xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atoms.clipboard), nullptr);
        const bool ours = reply != nullptr && reply->owner == window;
        std::free(reply);
        return ours;
    };
    // The server's time is known: the selection is taken at that time, and
    // asked back whether it is ours.
    auto take_selection = [&](xcb_timestamp_t time) {
        own_probing = false;
        xcb_set_selection_owner(c, window, atoms.clipboard, time);
        xcb_get_selection_owner_reply_t* reply =
            xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atoms.clipboard), nullptr);
        const bool answered = reply != nullptr;
        const bool ours = answered && reply->owner == window;
        std::free(reply);
        if (ours) {
            owned_since = time;
            server.serve(own_text, time);
            answer_own(std::nullopt, std::exchange(own_text, nullptr));
        } else {
            own_text.reset();
            server.serve(nullptr, XCB_CURRENT_TIME);
            answer_own(answered ? SelectionFailure::Occupied : SelectionFailure::NoConnection, nullptr);
        }
    };
    auto dispatch = [&](const xcb_generic_event_t* event, Instant now) {
        switch (event->response_type & 0x7F) {
            case 0: {
                const auto* error = reinterpret_cast<const xcb_generic_error_t*>(event);
                // A requestor that went away before its answer was written.
                if (error->error_code == kBadWindow) server.on_window_gone(error->resource_id);
                TL_LOG(Debug, "tl_app::runner", "剪贴板的请求被窗口系统拒绝",
                       {{"error", std::to_string(error->error_code)},
                        {"request", std::to_string(error->major_code)},
                        {"resource", std::to_string(error->resource_id)}});
                break;
            }
            case XCB_SELECTION_REQUEST:
                last_activity = now;
                server.on_request(*reinterpret_cast<const xcb_selection_request_event_t*>(event), now);
                break;
            case XCB_SELECTION_CLEAR: {
                const auto* clear = reinterpret_cast<const xcb_selection_clear_event_t*>(event);
                // A clear older than our latest taking is stale; any program
                // can send one, so the server is asked who owns it now.
                const bool stale = owned_since != XCB_CURRENT_TIME && clear->time != XCB_CURRENT_TIME &&
                                   static_cast<std::int32_t>(clear->time - owned_since) < 0;
                if (clear->selection == atoms.clipboard && !stale && !still_owner()) lost_selection();
                break;
            }
            case XCB_SELECTION_NOTIFY: {
                const auto* notify = reinterpret_cast<const xcb_selection_notify_event_t*>(event);
                if (notify->selection == atoms.clipboard_manager) {
                    handed_over = true;
                } else {
                    reader.on_notify(*notify, now);
                }
                break;
            }
            case XCB_PROPERTY_NOTIFY: {
                const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
                if (change->state == XCB_PROPERTY_DELETE) {
                    last_activity = now;
                    server.on_property_deleted(change->window, change->atom, now);
                } else if (change->window == window && change->atom == atoms.time_probe) {
                    if (own_probing) take_selection(change->time);
                } else if (change->window == window) {
                    reader.on_new_value(change->atom, now);
                }
                break;
            }
            case XCB_DESTROY_NOTIFY:
                server.on_window_gone(reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window);
                break;
            default: break;
        }
    };

    for (;;) {
        Instant now = Clock::now();
        bool quit = false;
        bool own_asked = false;
        std::uint64_t wanted = 0;
        {
            std::lock_guard lock(mutex_);
            quit = quit_;
            if (own_sequence_ != own_taken) {
                own_taken = own_sequence_;
                own_text = std::exchange(own_request_, nullptr);
                own_asked = true;
            }
            wanted = read_wanted_;
        }
        if (own_asked) {
            // Appending nothing to a property of our window brings back a
            // PropertyNotify with the server's time.
            xcb_change_property(c, XCB_PROP_MODE_APPEND, window, atoms.time_probe, XCB_ATOM_INTEGER, 32, 0, nullptr);
            own_probing = true;
        }
        if (wanted != reading) {
            reading = wanted;
            if (reading == 0) {
                reader.abandon();
            } else {
                reader.start(reading, now);
            }
        }
        if (quit && !handing_over) {
            if (!server.serving() || xcb_connection_has_error(c)) break;
            xcb_get_selection_owner_reply_t* manager =
                xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atoms.clipboard_manager), nullptr);
            const bool managed = manager != nullptr && manager->owner != XCB_NONE;
            std::free(manager);
            if (!managed) break;
            xcb_convert_selection(c, window, atoms.clipboard_manager, atoms.save_targets, XCB_NONE, XCB_CURRENT_TIME);
            handing_over = true;
            last_activity = now;
        }
        while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
            dispatch(event, Clock::now());
            std::free(event);
        }
        if (xcb_connection_has_error(c)) {
            TL_LOG(Warn, "tl_app::runner", "剪贴板与窗口系统的连接已断开");
            broken_.store(true);
            {
                std::lock_guard lock(mutex_);
                owned_.reset();
                answered_.notify_all();
            }
            if (reading != 0 && reader.busy()) {
                reader.abandon();
                std::lock_guard lock(mutex_);
                if (read_current_ == reading) read_outcome_ = ReadOutcome{reading};
            }
            arrived_.store(true);
            if (on_arrival_) on_arrival_();
            break;
        }
        now = Clock::now();
        server.expire(now);
        reader.expire(now);
        if (std::optional<ReadOutcome> outcome = reader.take_outcome()) {
            bool awaited = false;
            {
                std::lock_guard lock(mutex_);
                awaited = outcome->id == read_current_;
                if (awaited) read_outcome_ = std::move(*outcome);
            }
            if (awaited) {
                arrived_.store(true);
                if (on_arrival_) on_arrival_();
            }
        }
        if (handing_over && (handed_over || now - last_activity > limits_.timeout)) break;
        xcb_flush(c);

        std::optional<Instant> deadline = server.next_deadline();
        if (const std::optional<Instant> read = reader.deadline(); read && (!deadline || *read < *deadline)) {
            deadline = read;
        }
        if (handing_over) {
            const Instant give_up = last_activity + limits_.timeout;
            if (!deadline || give_up < *deadline) deadline = give_up;
        }
        int wait_ms = -1;
        if (deadline) {
            const auto left = std::chrono::ceil<Millis>(*deadline - Clock::now()).count();
            wait_ms = static_cast<int>(std::clamp<long long>(left, 0, 60'000));
        }
        pollfd fds[2] = {{xcb_get_file_descriptor(c), POLLIN, 0}, {wake_fd_, POLLIN, 0}};
        ::poll(fds, 2, wait_ms);
        if ((fds[1].revents & POLLIN) != 0) {
            std::uint64_t count = 0;
            [[maybe_unused]] const ssize_t n = ::read(wake_fd_, &count, sizeof count);
        }
    }
    // The thread ends: nothing is served any more.
    std::lock_guard lock(mutex_);
    owned_.reset();
}

}  // namespace tl::app::runner
