// The toolkit's clickable items with the program's frames. The toolkit has
// one frame colour for every state; here a hovered or pressed item is framed
// by a 1-pixel accent stroke, and a selected item lies on the accent fill
// inside the 1-pixel selection stroke, its text in the stroke's colour,
// also under the pointer.
// Labels are the toolkit's (fixed texts: icons and catalogue texts, "##"
// hides an identifier); a user's text goes through user_text_items.
#pragma once

#include <imgui.h>

#include <string_view>

namespace tl::app::widgets {

// Frames the last item by its state: the selection stroke when selected,
// else the accent stroke while it is hovered or held.
void frame_last_item(bool selected = false);
// Frames a rectangle: the selection stroke when selected, else the accent
// stroke (an entry that the pointer or the keys made current).
void frame_rect(ImVec2 min, ImVec2 max, bool selected);

// The colour of an item's text: the selection stroke's on a selected item
// (it lies on the accent), the given colour otherwise.
ImU32 item_text_color(bool selected, ImU32 normal);
ImU32 item_text_color(bool selected);

bool button(const char* label, ImVec2 size = ImVec2(0.0f, 0.0f));
bool small_button(const char* label);
// A button that opens the menu `popup_id` (in the current ID scope) below
// it, framed as pressed while the menu is open; `tooltip` (none when empty)
// shows after the pointer rests on it. True while the menu is open: draw
// its entries (menus.hpp), then call end_menu.
bool begin_menu_button(const char* label, const char* popup_id, std::string_view tooltip = {});
bool selectable(const char* label, bool selected, ImGuiSelectableFlags flags = 0, ImVec2 size = ImVec2(0.0f, 0.0f));
bool checkbox(const char* label, bool* value);

// A drop-down (the toolkit's look) whose popup opens below its face (above
// it where there is no room), at least as wide as the face, and shows every
// entry as far as the window's height allows. The face is framed like a
// button, also while its popup is open. Call end_combo when it returns true.
bool begin_combo(const char* label, const char* preview);
void end_combo();

}  // namespace tl::app::widgets
