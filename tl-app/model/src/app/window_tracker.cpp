/*
 * Follows the window's inner size and marks it for saving when it changes. Saving is allowed only
 * two seconds after the last save.
 */
#include "tl/app/app/window_tracker.hpp"

#include <chrono>
#include <cmath>

namespace tl::app {

void WindowTracker::track(std::optional<InnerSize> size) {
    if (!size) return;
    // Changes of half a pixel or less are ignored: 800.4 against a stored 800 is no change.
    if (std::fabs(size->width - state_.width) > 0.5f || std::fabs(size->height - state_.height) > 0.5f) {
        state_.width = size->width;
        state_.height = size->height;
        dirty_ = true;
    }
}

bool WindowTracker::save_due(Instant now) const { return dirty_ && now - last_save_ >= std::chrono::seconds(2); }

std::optional<platform::PlatformError> WindowTracker::save(const platform::UserDirs& dirs, Instant now) {
    // Cleared before writing, so a failed write is not retried until the size changes again.
    dirty_ = false;
    last_save_ = now;
    auto written = platform::save_window_state(dirs, state_);
    if (!written) return written.error();
    return std::nullopt;
}

}  // namespace tl::app
