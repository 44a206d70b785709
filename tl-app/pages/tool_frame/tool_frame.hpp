// The shared page of the parse, minify, editor and JSON5 tools: heading with the actions, the result-view switch, the input beside the result.
#pragma once

#include "tl/app/app_state.hpp"
#include "widgets/ui_context.hpp"

namespace tl::app::pages {

void tool_frame_ui(AppState& app, widgets::UiContext& ui);

}  // namespace tl::app::pages
