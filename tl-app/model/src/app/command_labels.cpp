#include "tl/app/command_labels.hpp"

namespace tl::app {

std::string_view command_label_key(Command command) {
    switch (command) {
        case Command::NewTab: return "desktop.tabs.new";
        case Command::CloseTab: return "desktop.tabs.close";
        case Command::NextTab: return "desktop.tabs.next";
        case Command::Find: return "desktop.commands.find";
        case Command::Replace: return "desktop.commands.replace";
        case Command::Format: return "actions.format";
        case Command::Minify: return "actions.minify";
        case Command::CopyResult: return "actions.copyResult";
        case Command::ZoomIn: return "desktop.commands.zoomIn";
        case Command::ZoomOut: return "desktop.commands.zoomOut";
        case Command::ZoomReset: return "desktop.commands.zoomReset";
        case Command::FocusMode: return "desktop.commands.focusMode";
        case Command::Shortcuts: return "desktop.commands.shortcuts";
        case Command::Settings: return "desktop.commands.settings";
        case Command::Open: return "desktop.commands.open";
        case Command::Save: return "desktop.commands.save";
        case Command::SaveAs: return "desktop.commands.saveAs";
        case Command::About: return "desktop.commands.about";
    }
    return "";
}

std::string_view command_shortcut_text(Command command) {
    for (const Shortcut& row : kShortcuts) {
        if (row.command == command) return row.label;
    }
    return "—";
}

}  // namespace tl::app
