// The diff page's state of one tab.
#pragma once

#include <string>

namespace tl::app {

struct DiffPageState {
    std::string right_text;
};

}  // namespace tl::app
