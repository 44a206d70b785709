// The JSONPath page's state of one tab.
#pragma once

#include <string>

namespace tl::app {

struct JsonPathPageState {
    std::string query;
};

}  // namespace tl::app
