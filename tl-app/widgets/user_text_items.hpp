// Clickable items that show a user's text (file names, tab titles) exactly
// as it is: the toolkit's own items take their label as an identifier, hide
// what follows "##" and, in some, read "%" as a format. Here the item gets a
// fixed identifier and an empty face, and the text is drawn over it.
#pragma once

#include <string_view>

namespace tl::app::widgets {

// A selectable as wide as `text`; with `fill_row` (menu entries) it is
// highlighted across the available width but still claims only the text's
// width, so a popup grows to its longest entry. `id` ("##recent") must be
// unique in the current ID scope. Returns whether it was clicked.
bool selectable_text(const char* id, std::string_view text, bool selected, bool fill_row = false);

// Writes `text` on the face of the drop-down just drawn, clipped before its
// arrow. The drop-down must have been begun with an empty preview; call this
// after its popup is ended (or when it was not open).
void combo_face(std::string_view text);

}  // namespace tl::app::widgets
