// How the shortcuts window lists the commands: a translated name and the
// shortcut that runs it.
#pragma once

#include <array>
#include <string_view>

#include "tl/app/commands.hpp"

namespace tl::app {

// Every command, in value order (the rows of the shortcuts window).
inline constexpr std::array<Command, 18> kCommands = {
    Command::NewTab,    Command::CloseTab, Command::NextTab,  Command::Find,       Command::Replace,
    Command::Format,    Command::Minify,   Command::CopyResult, Command::ZoomIn,   Command::ZoomOut,
    Command::ZoomReset, Command::FocusMode, Command::Shortcuts, Command::Settings, Command::Open,
    Command::Save,      Command::SaveAs,   Command::About};

// The catalogue key of the command's name ("desktop.tabs.new", "actions.format", ...).
std::string_view command_label_key(Command command);
// The label of the shortcut that runs it ("Ctrl+T"), or "—" when none does.
std::string_view command_shortcut_text(Command command);

}  // namespace tl::app
