// How the shortcuts window lists the commands: a translated name and the
// shortcut that runs it.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "tl/app/app/commands.hpp"

namespace tl::app {

// Every command, in value order (the rows of the shortcuts window).
inline constexpr std::array<Command, kCommandCount> kCommands = [] {
    std::array<Command, kCommandCount> commands{};
    for (std::size_t i = 0; i < commands.size(); ++i) commands[i] = static_cast<Command>(i);
    return commands;
}();

// The catalogue key of the command's name ("desktop.tabs.new", "actions.format", ...).
std::string_view command_label_key(Command command);
// The label of the shortcut that runs it ("Ctrl+T"), or "—" when none does.
std::string command_shortcut_text(Command command);

}  // namespace tl::app
