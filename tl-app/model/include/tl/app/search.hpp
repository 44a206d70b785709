// The editor's search and replace.
#pragma once

#include <cstddef>
#include <string>

namespace tl::app {

// The search bar's fields of one tab.
struct SearchState {
    std::string search_text;
    std::string replace_text;
    std::size_t current_match = 0;
    bool open = false;
    bool replace_mode = false;
    bool match_case = false;
    bool regex = false;
};

}  // namespace tl::app
