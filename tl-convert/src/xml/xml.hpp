// Pieces shared by the two XML converters: names, entities and positions.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "tl/convert/error.hpp"

namespace tl::convert::xml {

// The first character an ASCII letter or "_", the others ASCII letters,
// digits, "-", "." or "_"; otherwise InvalidOption for `option_key`.
std::optional<ConvertError> check_xml_name(std::string_view name, std::string_view option_key);

// Appends `text` with & < > " and ' written as the five named references.
void escape_xml(std::string_view text, std::string& out);

// Appends `text` with the five named references (&amp; &lt; &gt; &quot;
// &apos;) decoded; any other ampersand stays with what follows it.
void unescape_xml(std::string_view text, std::string& out);

}  // namespace tl::convert::xml
