// What the application object needs from the world around it: a clock, the
// window host, the file dialogs and the clipboard. The window supplies the
// real ones; tests supply fakes, so the application logic runs without a
// window or a display.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tl/app/app/theme_choice.hpp"
#include "tl/app/state/tab_text.hpp"

namespace tl::app {

using Clock = std::chrono::steady_clock;
using Instant = Clock::time_point;
using Millis = std::chrono::milliseconds;

// Monotonic time source.
class ClockSource {
public:
    virtual ~ClockSource() = default;
    virtual Instant now() const = 0;
};

// The real monotonic clock.
class SteadyClock final : public ClockSource {
public:
    Instant now() const override { return Clock::now(); }
};

struct InnerSize {
    float width = 0;   // points
    float height = 0;  // points
};

// The window as the application sees it.
class Host {
public:
    virtual ~Host() = default;
    // Draw another frame as soon as possible.
    virtual void request_repaint() = 0;
    // Draw another frame no later than `delay` from now.
    virtual void request_repaint_after(Millis delay) = 0;
    // The main window's inner size in points, when known.
    virtual std::optional<InnerSize> inner_size() const = 0;
    // Paths dropped on the window since the last call (oldest first).
    virtual std::vector<std::filesystem::path> take_dropped_files() = 0;
    // The theme choice or the font scale changed:
    // restyle and rebuild the font atlas before the next frame.
    virtual void apply_theme(ThemeChoice theme_choice, float font_scale) = 0;
};

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // Native open dialog; nothing when cancelled or unavailable.
    virtual std::optional<std::filesystem::path> pick_open_file(const std::string& title) = 0;
    // Native save dialog proposing `default_name`; nothing when cancelled.
    virtual std::optional<std::filesystem::path> pick_save_file(const std::string& title,
                                                                const std::string& default_name) = 0;
};

class Clipboard {
public:
    virtual ~Clipboard() = default;
    // Empty on success; otherwise the failure's display text.
    virtual std::optional<std::string> copy_text(std::string_view text) = 0;
    // The same for a text already known to be plain UTF-8 without NUL (a
    // result, checked where it was made): the clipboard serves these very
    // bytes, neither checked nor copied again.
    virtual std::optional<std::string> copy_shared(SharedText text) = 0;
};

// The services an application object is built with. They must outlive it.
struct Services {
    const ClockSource* clock = nullptr;
    Host* host = nullptr;
    Dialogs* dialogs = nullptr;
    Clipboard* clipboard = nullptr;
};

}  // namespace tl::app
