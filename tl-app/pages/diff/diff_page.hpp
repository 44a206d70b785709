// The diff page: the tab's document against a second text, the differences listed, stepped through and copied.
#pragma once

#include "tl/app/app/app_state.hpp"
#include "widgets/ui_context.hpp"

namespace tl::app::pages {

void diff_page_ui(AppState& app, widgets::UiContext& ui);

}  // namespace tl::app::pages
