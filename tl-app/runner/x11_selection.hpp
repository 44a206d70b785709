// The program's clipboard under X11: a connection of its own to the display,
// an unmapped window that owns the CLIPBOARD selection, and a thread that
// serves the copied text to other programs and reads theirs for a paste
// (selection_server, selection_reader). The interface thread never waits on
// another program: it hands the text over, or asks for a paste and takes it
// when it has arrived. Errors on this connection come back as values, so
// none of them reaches Xlib's handler, which ends the process.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "runner/selection_reader.hpp"
#include "tl/app/app/services.hpp"

namespace tl::app::runner {

// Why the clipboard could not take a text.
enum class SelectionFailure : std::uint8_t {
    NoConnection,  // no display, or the connection was lost
    Occupied,      // another program kept the selection
    NoAnswer,      // the server did not answer in time
};

struct SelectionLimits {
    std::size_t read_limit = 67'108'864;  // a longer paste is refused
    // A requestor or owner that does not take or give the next piece within
    // this time is given up.
    Millis timeout{5'000};
    // The most bytes written in one request; 0: what the server takes, up
    // to 1 MiB.
    std::size_t max_property = 0;
};

class X11Selection {
public:
    // Connects to `display` (null: $DISPLAY). `on_arrival` is called on the
    // clipboard's thread when a paste has arrived. Null when there is no
    // display to connect to.
    static std::unique_ptr<X11Selection> open(const char* display, std::function<void()> on_arrival,
                                              SelectionLimits limits = {});
    // A clipboard manager that is running and does not have the text yet
    // is given it first, so it outlives the program: within 2 s, serving
    // nothing else meanwhile.
    ~X11Selection();
    X11Selection(const X11Selection&) = delete;
    X11Selection& operator=(const X11Selection&) = delete;

    // Takes the clipboard with this text, served until another program
    // takes it. Waits only for the display server's answer.
    std::optional<SelectionFailure> own(std::shared_ptr<const std::string> text);
    // The text the program serves, while it owns the clipboard.
    std::shared_ptr<const std::string> owned_text() const;

    // Starts reading the clipboard's text; a read on its way is abandoned.
    // The program's own text is answered at once.
    void request_read();
    void cancel_read();
    // The answer to the last request, handed out once.
    std::optional<ReadOutcome> take_read();
    // True once after a paste arrived (the frame that takes it is due).
    bool take_arrival() { return arrived_.exchange(false); }

private:
    struct Connection;
    // The clipboard's thread: its state and one handler per kind of event
    // (selection_thread.cpp).
    class Thread;
    X11Selection(std::unique_ptr<Connection> connection, std::function<void()> on_arrival, SelectionLimits limits);
    void run(xcb_connection_t* connection, xcb_window_t window, const SelectionAtoms& atoms);
    void wake_thread();

    std::unique_ptr<Connection> connection_;
    std::function<void()> on_arrival_;
    SelectionLimits limits_;
    std::size_t max_property_ = 0;
    int wake_fd_ = -1;

    mutable std::mutex mutex_;
    std::condition_variable answered_;
    // Requests of the interface thread, answers of the clipboard's thread.
    std::shared_ptr<const std::string> own_request_;
    std::uint64_t own_sequence_ = 0;
    std::uint64_t own_answered_ = 0;
    std::optional<SelectionFailure> own_result_;
    std::shared_ptr<const std::string> owned_;
    std::uint64_t read_sequence_ = 0;
    std::uint64_t read_current_ = 0;  // the read the interface thread waits for; 0: none
    std::uint64_t read_wanted_ = 0;   // the read the clipboard's thread makes; 0: none
    std::optional<ReadOutcome> read_outcome_;
    bool quit_ = false;
    std::atomic<bool> broken_{false};
    std::atomic<bool> arrived_{false};
    std::thread thread_;
};

}  // namespace tl::app::runner
