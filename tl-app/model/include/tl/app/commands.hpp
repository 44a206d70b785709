// Global commands, the keyboard shortcut table and the zoom steps.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tl::app {

enum class Command : std::uint8_t {
    NewTab = 0,
    CloseTab = 1,
    NextTab = 2,
    Find = 3,
    Replace = 4,
    Format = 5,
    Minify = 6,
    CopyResult = 7,
    ZoomIn = 8,
    ZoomOut = 9,
    ZoomReset = 10,
    FocusMode = 11,
    Shortcuts = 12,
    Settings = 13,
    Open = 14,
    Save = 15,
    SaveAs = 16,
    About = 17,
};

// The keys the shortcuts use; the window maps its key codes to these.
enum class Key : std::uint8_t { Other, O, S, Tab, C, F, M, T, W, H, Equals, Minus, Digit0, Slash, F11 };

// One key press (or repeat) with the modifiers held at that moment.
struct KeyEvent {
    Key key = Key::Other;
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
};

struct Shortcut {
    std::string_view label;
    Key key;
    Command command;
    bool alt;
    bool ctrl;
    bool shift;
};

// The sixteen rows, in matching order (Ctrl+Shift+S before Ctrl+S).
extern const std::array<Shortcut, 16> kShortcuts;

// The first row that the press satisfies: Ctrl exactly as the row says,
// Shift and Alt held when the row names them (extra ones are allowed).
std::optional<Command> match_shortcut(const KeyEvent& event);

inline constexpr std::array<float, 4> kFontScaleSteps = {0.85f, 1.0f, 1.15f, 1.3f};

// The nearest step (ties to the smaller one); 1.0 for zero, negative,
// infinite or NaN values.
float snap_font_scale(float value);
// One step up or down from the current scale (staying at the ends).
float zoom_step_up(float scale);
float zoom_step_down(float scale);

}  // namespace tl::app
