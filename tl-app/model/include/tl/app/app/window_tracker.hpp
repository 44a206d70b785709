// The window geometry as loaded, its tracked size, and when it is written.
#pragma once

#include <optional>

#include "tl/app/app/services.hpp"
#include "tl/platform/dirs.hpp"
#include "tl/platform/error.hpp"
#include "tl/platform/settings.hpp"

namespace tl::app {

class WindowTracker {
public:
    WindowTracker(platform::WindowState state, Instant now) : state_(state), last_save_(now) {}

    const platform::WindowState& state() const { return state_; }
    // Takes the window's inner size; a change of more than half a point
    // marks the state for writing.
    void track(std::optional<InnerSize> size);
    // A marked change waits two seconds after the last write.
    bool save_due(Instant now) const;
    // Writes the state, changed or not, and clears the mark; the failure
    // when there is one (it is not retried before the next change or call).
    std::optional<platform::PlatformError> save(const platform::UserDirs& dirs, Instant now);

private:
    platform::WindowState state_;
    Instant last_save_;
    bool dirty_ = false;
};

}  // namespace tl::app
