/*
 * Keeps at most kLimit notices, dropping the oldest on each push once the limit is reached, and
 * removes notices that have outlived kLifetime.
 */
#include "tl/app/toasts/toasts.hpp"

#include <algorithm>

namespace tl::app {

void Toasts::push(ToastKind kind, std::string message, Instant now) {
    if (items_.size() >= kLimit) items_.pop_front();
    items_.push_back(Toast{std::move(message), now, kind});
}

bool Toasts::expire(Instant now) {
    std::erase_if(items_, [&](const Toast& toast) {
        // A toast stamped later than now is kept.
        if (now < toast.created) return false;
        // The age is cut down to whole seconds before it is compared.
        return std::chrono::duration_cast<std::chrono::seconds>(now - toast.created) >= kLifetime;
    });
    // Returns whether any toast is left.
    return !items_.empty();
}

}  // namespace tl::app
