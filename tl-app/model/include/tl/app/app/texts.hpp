// The message catalogues and the interface language: every text the window
// shows is looked up here.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tl/i18n/catalog.hpp"
#include "tl/i18n/locale.hpp"

namespace tl::app {

// Translation arguments: (placeholder name, value) pairs.
using TrArgs = std::vector<std::pair<std::string, std::string>>;

class Texts {
public:
    explicit Texts(i18n::Catalog catalogue) : catalogue_(std::move(catalogue)) {}

    // The text of a catalogue key in the current locale.
    std::string tr(std::string_view key, const TrArgs& args = {}) const;
    i18n::Locale locale() const { return catalogue_.current; }
    void set_locale(i18n::Locale locale) { catalogue_.current = locale; }
    const i18n::Catalog& catalogue() const { return catalogue_; }

private:
    i18n::Catalog catalogue_;
};

}  // namespace tl::app
