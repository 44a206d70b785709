/*
 * Draws the icon's text through the shared button helper and, for a non-empty hover text, attaches
 * a tooltip.
 */
#include "widgets/icon_button.hpp"

#include <imgui.h>

#include "widgets/framed_items.hpp"
#include "widgets/layout.hpp"

namespace tl::app::widgets {

bool icon_button(theme::Icon icon, std::string_view hover) {
    const bool clicked = button(theme::icon_text(icon).c_str());
    if (!hover.empty()) tooltip_for_last_item(hover);
    return clicked;
}

}  // namespace tl::app::widgets
