/*
 * Maps stored converter keys and option values to translated labels, and shows the raw stored text
 * when no converter or choice matches it.
 */
#include "tl/app/pages/convert_page.hpp"

namespace tl::app {

std::string converter_list_text(const AppState& app, std::string_view converter_key) {
    if (const convert::ConverterInfo* info = convert::find_converter(converter_key))
        return app.texts.tr(info->label_key);
    return std::string(converter_key);
}

std::string choice_list_text(const AppState& app, const convert::OptionSpec& option, std::string_view stored) {
    for (const convert::OptionChoice& choice : option.choices) {
        if (choice.value == stored) return app.texts.tr(choice.label_key);
    }
    return std::string(stored);
}

}  // namespace tl::app
