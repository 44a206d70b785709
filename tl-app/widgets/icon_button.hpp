// A button showing one icon glyph, with a tooltip.
#pragma once

#include <string_view>

#include "theme/icons.hpp"

namespace tl::app::widgets {

// The icon's glyph on a button of the default look; `hover` (any text) is
// shown as a tooltip while the pointer rests on it (nothing when empty).
// Buttons of the same icon in one ID scope need a PushID each. Returns
// whether it was clicked.
bool icon_button(theme::Icon icon, std::string_view hover);

}  // namespace tl::app::widgets
