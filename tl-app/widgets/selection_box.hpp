// The look of selected text: the accent colour under it, translucent so the
// text stays readable, inside the palette's 1-point selection stroke.
#pragma once

#include <imgui.h>

namespace tl::app::widgets {

struct SelectionColors {
    ImU32 fill = IM_COL32(0, 82, 217, 80);
    ImU32 stroke = IM_COL32(255, 255, 255, 255);
};

// The colours of the theme in force.
SelectionColors selection_colors();

// One selected stretch of a row, from `min` to `max`.
void draw_selection_box(ImDrawList* list, ImVec2 min, ImVec2 max, const SelectionColors& colors);

}  // namespace tl::app::widgets
