// Menus and drop-downs as on a desktop: the popup opens below its button
// (above it when there is no room), aligned with it and kept inside the
// window, no wider than the window; its entries are chosen with the pointer
// or with the keyboard (Up, Down, Home, End, Return; Escape closes).
#pragma once

#include <imgui.h>

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "widgets/popup_place.hpp"
#include "widgets/text_fit.hpp"
#include "widgets/ui_context.hpp"

namespace tl::app::widgets {

// Begins the popup `popup_id` (open or not) below or above `anchor`, at
// least as wide as the anchor. True while it is open: draw its body, then
// call end_menu.
bool begin_anchored_popup(ImGuiID popup_id, const ScreenRect& anchor);
void end_menu();

// The widest a menu may grow: the window's width, at most 40 em (longer
// entries give way with "…").
float menu_width_limit();

struct MenuEntry {
    std::string_view text = {};     // any text, drawn as it is (never an id or a format)
    bool selected = false;          // the current choice, marked as selected
    bool enabled = true;            // a disabled entry is dimmed, cannot be chosen, and the keys skip it
    std::string_view tooltip = {};  // shown after the pointer rests on the entry, beside the menu
    TextCut cut = TextCut::End;     // where a text too wide for the menu gives way
};

// The entries of the open menu or drop-down, one per row. The pointer or
// the keys make one entry the current one (highlighted): Down and Up move
// to the next or previous enabled entry, wrapping past either end; Home and
// End go to the first and the last; Return chooses the current entry; the
// pointer moving onto an entry makes it current. A drop-down opens with its
// selected entry current. This frame's key presses are taken from `ui`
// (no text field sees them while a menu is open). Returns the entry
// clicked or chosen in this frame, and closes the menu then.
std::optional<std::size_t> menu_entries(UiContext& ui, std::span<const MenuEntry> entries);

}  // namespace tl::app::widgets
