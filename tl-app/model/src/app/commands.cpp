/*
 * Defines every command once, in a compile-time table of label key, shortcut and action, and
 * matches key presses against that table. match_shortcut walks the rows in order and returns the
 * first one a press satisfies. Two static checks therefore guard the table: each command appears
 * exactly once, and no earlier row swallows the presses meant for a later one. execute_command
 * looks a command up by value and runs its action on the app state. Menu labels and shortcut texts
 * come from the same rows.
 */
#include "tl/app/app/commands.hpp"

#include <filesystem>

#include "tl/app/app/app_state.hpp"

namespace tl::app {

namespace {

// The name each key has in a shortcut text, by Key value.
constexpr std::array<std::string_view, 15> kKeyNames = {"",  "O", "S", "Tab", "C", "F", "M",  "T",
                                                        "W", "H", "=", "-",   "0", "/", "F11"};
// Names are indexed by the Key value, so the array needs exactly one entry for every value up to
// F11.
static_assert(kKeyNames.size() == static_cast<std::size_t>(Key::F11) + 1, "one name per key");
// About must be the last command, so kCommandCount is its value plus one; with the table that
// long, each_command_once below then proves every command has a row.
static_assert(static_cast<std::size_t>(Command::About) + 1 == kCommandCount, "one row per command");

// Shortcut builders; any modifier not named keeps Shortcut's default value.
constexpr Shortcut ctrl(Key key) { return {.key = key, .ctrl = true}; }
constexpr Shortcut ctrl_shift(Key key) { return {.key = key, .ctrl = true, .shift = true}; }
constexpr Shortcut shift_alt(Key key) { return {.key = key, .shift = true, .alt = true}; }

void open_search(AppState& app, bool replace) {
    Tab* tab = app.tabs.active();
    // With no active tab, Find and Replace do nothing.
    if (!tab) return;
    tab->search.open = true;
    tab->search.replace_mode = replace;
    // Find starts without a replacement; Replace keeps both texts.
    if (!replace) tab->search.replace_text.clear();
    tab->search.focus_search = true;
}

void copy_result(AppState& app) {
    const Tab* tab = app.tabs.active();
    // The checks run in order: no tab, then an empty output, then the clipboard's own failure;
    // each case ends in exactly one toast.
    if (!tab) {
        app.push_toast(ToastKind::Info, app.texts.tr("desktop.messages.noActiveTab"));
    } else if (tab->output.empty()) {
        app.push_toast(ToastKind::Info, app.texts.tr("messages.nothingToCopy"));
    } else if (auto failure = app.copy_to_clipboard(tab->output)) {
        // An output the clipboard cannot carry fails here too, with the
        // clipboard's own message.
        app.push_toast(ToastKind::Error, app.texts.tr("messages.copyFailed", {{"message", *failure}}));
    } else {
        app.push_toast(ToastKind::Success, app.texts.tr("messages.copied"));
    }
}

// A tab with a path is written in place; anything else asks for a path. A
// tab whose save is still being written is saved to that save's path: it is
// queued behind it rather than asking again.
void save(AppState& app) {
    const Tab* tab = app.tabs.active();
    std::optional<std::filesystem::path> path;
    // A save still being written outranks the tab's file path. Example: a tab saved as b.json and
    // saved again before that write finishes goes to b.json, even though its file_path still names
    // a.json until saved_file runs.
    if (tab) path = app.files.saving_to(tab->id);
    if (tab && !path) path = tab->file_path;
    if (path) {
        app.save_to_path(*path);
    } else {
        app.save_as();
    }
}

}  // namespace

// clang-format off
constexpr std::array<CommandRow, kCommandCount> kCommandTable = {{
    {.command = Command::Open, .label_key = "desktop.commands.open", .shortcut = ctrl(Key::O),
     .run = [](AppState& app) { app.open_file_dialog(); }},
    {.command = Command::SaveAs, .label_key = "desktop.commands.saveAs", .shortcut = ctrl_shift(Key::S),
     .run = [](AppState& app) { app.save_as(); }},
    {.command = Command::Save, .label_key = "desktop.commands.save", .shortcut = ctrl(Key::S), .run = save},
    {.command = Command::NextTab, .label_key = "desktop.tabs.next", .shortcut = ctrl(Key::Tab),
     .run = [](AppState& app) { app.tabs.activate_next(); }},
    {.command = Command::CopyResult, .label_key = "actions.copyResult", .shortcut = ctrl_shift(Key::C),
     .run = copy_result},
    {.command = Command::Format, .label_key = "actions.format", .shortcut = shift_alt(Key::F),
     .run = [](AppState& app) { app.submit_format(); }},
    {.command = Command::Minify, .label_key = "actions.minify", .shortcut = shift_alt(Key::M),
     .run = [](AppState& app) { app.submit_minify(); }},
    {.command = Command::NewTab, .label_key = "desktop.tabs.new", .shortcut = ctrl(Key::T),
     .run = [](AppState& app) { app.open_new_parse_tab(); }},
    {.command = Command::CloseTab, .label_key = "desktop.tabs.close", .shortcut = ctrl(Key::W),
     .run = [](AppState& app) {
         // Does nothing when no tab is active.
         if (auto index = app.tabs.active_index()) app.close_tab(*index);
     }},
    {.command = Command::Find, .label_key = "desktop.commands.find", .shortcut = ctrl(Key::F),
     .run = [](AppState& app) { open_search(app, false); }},
    {.command = Command::Replace, .label_key = "desktop.commands.replace", .shortcut = ctrl(Key::H),
     .run = [](AppState& app) { open_search(app, true); }},
    {.command = Command::ZoomIn, .label_key = "desktop.commands.zoomIn", .shortcut = ctrl(Key::Equals),
     .run = [](AppState& app) { app.zoom_in(); }},
    {.command = Command::ZoomOut, .label_key = "desktop.commands.zoomOut", .shortcut = ctrl(Key::Minus),
     .run = [](AppState& app) { app.zoom_out(); }},
    {.command = Command::ZoomReset, .label_key = "desktop.commands.zoomReset", .shortcut = ctrl(Key::Digit0),
     .run = [](AppState& app) { app.set_font_scale(1.0f); }},
    {.command = Command::Shortcuts, .label_key = "desktop.commands.shortcuts", .shortcut = ctrl(Key::Slash),
     .run = [](AppState& app) { app.shell.shortcuts_open = !app.shell.shortcuts_open; }},
    {.command = Command::FocusMode, .label_key = "desktop.commands.focusMode", .shortcut = {.key = Key::F11},
     .run = [](AppState& app) { app.shell.focus_mode = !app.shell.focus_mode; }},
    {.command = Command::Settings, .label_key = "desktop.commands.settings", .shortcut = {},
     .run = [](AppState& app) { app.shell.settings_open = !app.shell.settings_open; }},
    {.command = Command::About, .label_key = "desktop.commands.about", .shortcut = {},
     .run = [](AppState& app) { app.shell.about_open = !app.shell.about_open; }},
}};
// clang-format on

namespace {

constexpr bool each_command_once() {
    // Counts how often each command value occurs; a value out of range or one seen twice fails.
    // With kCommandCount rows and no repeat, every command has exactly one row.
    std::array<int, kCommandCount> seen{};
    for (const CommandRow& row : kCommandTable) {
        const auto index = static_cast<std::size_t>(row.command);
        if (index >= kCommandCount || seen[index]++ != 0) return false;
    }
    return true;
}
static_assert(each_command_once(), "the table holds every command exactly once");

// Rows that one press can satisfy both: the one naming more modifiers must
// come first, or it could never match.
constexpr bool shadowed_row() {
    for (std::size_t i = 0; i < kCommandTable.size(); ++i) {
        for (std::size_t j = i + 1; j < kCommandTable.size(); ++j) {
            const Shortcut& a = kCommandTable[i].shortcut;
            const Shortcut& b = kCommandTable[j].shortcut;
            // Rows without a key (Key::Other) never compete, nor do pairs that differ in key or
            // Ctrl, since Ctrl must match exactly.
            if (a.key == Key::Other || a.key != b.key || a.ctrl != b.ctrl) continue;
            // The earlier row a takes every press of b when a requires no modifier that b lacks.
            // Ctrl+S standing before Ctrl+Shift+S would also catch Ctrl+Shift+S, which is why
            // SaveAs stands before Save.
            if ((!a.shift || b.shift) && (!a.alt || b.alt)) return true;
        }
    }
    return false;
}
static_assert(!shadowed_row(), "a row that a later row's press also satisfies stands after it");

}  // namespace

const CommandRow& command_row(Command command) {
    for (const CommandRow& row : kCommandTable) {
        if (row.command == command) return row;
    }
    // Reached only for a value that no row names; the first row is returned rather than failing.
    return kCommandTable.front();
}

std::optional<Command> match_shortcut(const KeyEvent& event) {
    // Key::Other never matches any row.
    if (event.key == Key::Other) return std::nullopt;
    for (const CommandRow& row : kCommandTable) {
        const Shortcut& shortcut = row.shortcut;
        // Ctrl must match exactly, while Shift and Alt are required only when the row names them,
        // so an extra Shift or Alt is tolerated: Ctrl+Shift+O still opens a file. The first row
        // satisfied wins.
        if (shortcut.key != event.key || shortcut.ctrl != event.ctrl) continue;
        if (shortcut.shift && !event.shift) continue;
        if (shortcut.alt && !event.alt) continue;
        return row.command;
    }
    return std::nullopt;
}

std::string shortcut_text(const Shortcut& shortcut) {
    // Key::Other means no shortcut and gives an empty text, which command_shortcut_text shows as a
    // dash.
    if (shortcut.key == Key::Other) return {};
    std::string text;
    if (shortcut.ctrl) text += "Ctrl+";
    if (shortcut.shift) text += "Shift+";
    if (shortcut.alt) text += "Alt+";
    // Modifiers always appear in the order Ctrl, Shift, Alt: ctrl_shift(Key::S) gives
    // "Ctrl+Shift+S".
    text += kKeyNames[static_cast<std::size_t>(shortcut.key)];
    return text;
}

// Runs on the caller's thread; frame_logic calls it for each queued command.
void execute_command(AppState& app, Command command) { command_row(command).run(app); }

}  // namespace tl::app
