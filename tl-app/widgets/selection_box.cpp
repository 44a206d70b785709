#include "widgets/selection_box.hpp"

#include "theme/palette.hpp"
#include "theme/theme.hpp"
#include "widgets/pixel_strokes.hpp"

namespace tl::app::widgets {

SelectionColors selection_colors() {
    const bool dark = theme::dark_style_in_use();
    const theme::Rgb fill = theme::palette::accent.pick(dark);
    const theme::Rgb stroke = theme::palette::selection_stroke.pick(dark);
    return {IM_COL32(fill.r, fill.g, fill.b, 80), IM_COL32(stroke.r, stroke.g, stroke.b, 255)};
}

void draw_selection_box(ImDrawList* list, ImVec2 min, ImVec2 max, const SelectionColors& colors) {
    list->AddRectFilled(min, max, colors.fill);
    // The stroke lies inside the box, so neighbouring rows do not overlap.
    pixel_frame(list, min, max, colors.stroke);
}

}  // namespace tl::app::widgets
