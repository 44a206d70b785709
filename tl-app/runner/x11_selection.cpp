#include "runner/x11_selection.hpp"

#include <pthread.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>

#include "runner/selection_atoms.hpp"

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
    thread_ = std::thread([this] { run(connection_->connection, connection_->window, connection_->atoms); });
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

}  // namespace tl::app::runner
