/*
 * Translates a key through the catalogue, first copying the named arguments into the list form the
 * i18n layer takes.
 */
#include "tl/app/app/texts.hpp"

namespace tl::app {

std::string Texts::tr(std::string_view key, const TrArgs& args) const {
    std::vector<i18n::TranslationArg> list;
    list.reserve(args.size());
    for (const auto& [name, value] : args) list.push_back({name, value});
    return i18n::translate_args(catalogue_, key, list);
}

}  // namespace tl::app
