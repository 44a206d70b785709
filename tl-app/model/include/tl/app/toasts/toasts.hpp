// The queue of short notices shown in the window corner: its data and timing.
// Drawing lives with the window code.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <string>

#include "tl/app/app/services.hpp"

namespace tl::app {

enum class ToastKind : std::uint8_t { Info = 0, Success = 1, Error = 2 };

struct Toast {
    std::string message;
    Instant created;
    ToastKind kind = ToastKind::Info;
};

class Toasts {
public:
    static constexpr std::size_t kLimit = 4;
    static constexpr std::chrono::seconds kLifetime{3};
    // While toasts are shown the window wakes this often to expire them.
    static constexpr Millis kRefresh{200};

    // Appends a toast, dropping the oldest when four are queued.
    void push(ToastKind kind, std::string message, Instant now);
    // Removes the toasts whose age is 3 whole seconds or more (a negative age
    // counts as young). Returns whether any toast remains to be drawn.
    bool expire(Instant now);

    const std::deque<Toast>& items() const { return items_; }
    bool empty() const { return items_.empty(); }
    std::size_t size() const { return items_.size(); }

private:
    std::deque<Toast> items_;
};

}  // namespace tl::app
