// Stand-ins for the tool frame's heading row and columns, which the convert
// page shares with the frame. They go once the frame's own tool_header_ui,
// tool_columns_ui and column_width are in; each call site is marked.
#pragma once

#include <string_view>

#include "tl/app/app_state.hpp"
#include "widgets/ui_context.hpp"

namespace tl::app::pages::interim {

// The title in the heading style, then the description in the small style.
void tool_header_ui(std::string_view title, std::string_view description);

// Each of two columns: max((available - 12) x 0.5, 80).
float column_width(float available);

// The input beside the output, plainly: a multi-line field over the tab's
// input and its output as a label, each in a child area of column width.
void tool_columns_ui(AppState& app, widgets::UiContext& ui);

}  // namespace tl::app::pages::interim
