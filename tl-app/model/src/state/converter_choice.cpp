/*
 * Chooses a tab's converter and fills its option map from the registry's defaults for that
 * converter.
 */
#include "tl/app/state/converter_choice.hpp"

#include <string>

#include "tl/app/state/tab.hpp"
#include "tl/convert/registry.hpp"

namespace tl::app {

using convert::ConvertOptions;

ConvertOptions default_convert_options(std::string_view converter_key) {
    const convert::ConverterInfo* info = convert::find_converter(converter_key);
    // An unknown converter key gives an empty option map.
    if (!info) return {};
    return convert::default_options(*info);
}

void fill_default_options(Tab& tab) {
    for (auto& [key, value] : default_convert_options(tab.converter_key)) {
        // try_emplace adds only keys that are missing, so options the tab already holds keep their
        // values.
        tab.convert_options.try_emplace(key, std::move(value));
    }
}

void set_converter(Tab& tab, std::string_view converter_key) {
    // Choosing the same converter again keeps the current options; a different one replaces them
    // all with its defaults.
    if (tab.converter_key == converter_key) return;
    tab.converter_key = std::string(converter_key);
    tab.convert_options = default_convert_options(converter_key);
}

}  // namespace tl::app
