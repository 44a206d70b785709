// The shared page of the parse, minify, editor and JSON5 tools: heading with the actions, the result-view switch, the
// input beside the result.
#pragma once

#include <string_view>

#include "tl/app/app/app_state.hpp"
#include "widgets/ui_context.hpp"

namespace tl::app::pages {

void tool_frame_ui(AppState& app, widgets::UiContext& ui);

// The heading row of a tool page: the title in the heading style and, when
// given, the description in the small style.
void tool_header_ui(std::string_view title, std::string_view description);

// The two columns below the heading: the active tab's editor, a vertical
// separator, and its result (size summary and the chosen view).
void tool_columns_ui(AppState& app, widgets::UiContext& ui);

// Each of two columns in `available` points: max((available - 12) / 2, 80).
float column_width(float available);

// The line between two columns of column_width, in the 12 points that the
// width leaves between them, so that the second column ends at the edge.
void column_separator();

}  // namespace tl::app::pages
