/*
 * Reads a command's label key and shortcut text from its table row; a command without a shortcut
 * shows a dash.
 */
#include "tl/app/app/command_labels.hpp"

namespace tl::app {

std::string_view command_label_key(Command command) { return command_row(command).label_key; }

std::string command_shortcut_text(Command command) {
    std::string text = shortcut_text(command_row(command).shortcut);
    return text.empty() ? std::string("—") : text;
}

}  // namespace tl::app
