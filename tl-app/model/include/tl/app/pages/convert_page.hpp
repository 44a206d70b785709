// The texts of the convert page's controls.
#pragma once

#include <string>
#include <string_view>

#include "tl/app/app/app_state.hpp"
#include "tl/convert/registry.hpp"

namespace tl::app {

// The closed text of the converter list: the translated label of the key's
// registry row, or the key itself when the registry knows no such row.
std::string converter_list_text(const AppState& app, std::string_view converter_key);

// The closed text of a choice option's list: the translated label of the
// choice whose value is `stored`, or `stored` itself.
std::string choice_list_text(const AppState& app, const convert::OptionSpec& option, std::string_view stored);

}  // namespace tl::app
