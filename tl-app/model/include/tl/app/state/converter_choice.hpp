// A tab's converter and its option values.
#pragma once

#include <string_view>

#include "tl/convert/options.hpp"

namespace tl::app {

struct Tab;

// Default option values of a converter (identifier or alias); empty when unknown.
convert::ConvertOptions default_convert_options(std::string_view converter_key);
// Adds the defaults missing from the tab's options; set values stay.
void fill_default_options(Tab& tab);
// Another converter resets the options to its defaults; the same keeps them.
void set_converter(Tab& tab, std::string_view converter_key);

}  // namespace tl::app
