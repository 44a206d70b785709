// The global commands: one table row per command holding its catalogue
// name, its shortcut and what it does, and the matching of key presses.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tl::app {

class AppState;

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
inline constexpr std::size_t kCommandCount = 18;

// The keys the shortcuts use; the window maps its key codes to these.
// `Other` stands for every other key, and in a table row for no shortcut.
enum class Key : std::uint8_t { Other, O, S, Tab, C, F, M, T, W, H, Equals, Minus, Digit0, Slash, F11 };

// A shortcut: a key and the modifiers it names.
struct Shortcut {
    Key key = Key::Other;
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
};

// One key press (or repeat) with the modifiers held at that moment: the
// same fields as the shortcut it may match.
using KeyEvent = Shortcut;

struct CommandRow {
    Command command;
    std::string_view label_key;  // the catalogue key of its name
    Shortcut shortcut;           // key Other: the command has none
    void (*run)(AppState& app);
};

// Every command once, in shortcut matching order: a row whose press also
// satisfies a later row stands first (Ctrl+Shift+S before Ctrl+S).
extern const std::array<CommandRow, kCommandCount> kCommandTable;

// The command's row.
const CommandRow& command_row(Command command);

// The first row that the press satisfies: Ctrl exactly as the row says,
// Shift and Alt held when the row names them (extra ones are allowed).
std::optional<Command> match_shortcut(const KeyEvent& event);

// "Ctrl+Shift+S", "Shift+Alt+F", "F11"; empty for no shortcut.
std::string shortcut_text(const Shortcut& shortcut);

// Runs one command (shortcuts, the main menu, the copy button).
void execute_command(AppState& app, Command command);

}  // namespace tl::app
