// Drawing of the text widget: frame, selection, glyphs, caret, hint and the
// line-number gutter, all from the rows that are visible.
#pragma once

#include <vector>

#include "widgets/text_edit/frame.hpp"

namespace tl::app::widgets {

void draw_frame(EditFrame& f, bool active);

// Multi-line modes: the visible rows (and the gutter in Code mode).
// Returns the caret's top-left corner.
ImVec2 draw_rows(EditFrame& f, const std::vector<VisibleRow>& rows, bool active);

// The single line, scrolled by the state's horizontal offset. Returns the
// caret's top-left corner.
ImVec2 draw_single_line(EditFrame& f, bool active);

}  // namespace tl::app::widgets
