// What the shell shows around the page: focus mode, its small windows and
// the side bar's tool search text. The drawing code reads and writes them.
#pragma once

#include <string>

namespace tl::app {

struct ShellFlags {
    // Side bar and top bar hidden.
    bool focus_mode = false;
    bool shortcuts_open = false;
    bool settings_open = false;
    bool about_open = false;
    std::string tool_filter;
};

}  // namespace tl::app
