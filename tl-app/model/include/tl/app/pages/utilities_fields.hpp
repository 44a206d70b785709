// The texts of the utilities page. They belong to the application object, not
// to a tab: every utilities tab shows and edits the same texts, and they last
// as long as the application (they are not saved).
#pragma once

#include <string>
#include <vector>

namespace tl::app {

struct UtilitiesFields {
    std::string url_input;
    std::string url_output;  // the result, also editable
    std::string base64_input;
    std::string base64_output;
    std::string timestamp_input;   // one line
    std::string timestamp_output;  // the local and the UTC line
    std::vector<std::string> uuids;
};

}  // namespace tl::app
