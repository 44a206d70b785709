// The convert page: converter, options, input beside the result.
#pragma once

#include "tl/app/app/app_state.hpp"
#include "widgets/ui_context.hpp"

namespace tl::app::pages {

void convert_page_ui(AppState& app, widgets::UiContext& ui);

}  // namespace tl::app::pages
