// The history page: stored inputs listed, searched, restored, deleted and cleared.
#pragma once

#include "tl/app/app_state.hpp"
#include "widgets/ui_context.hpp"

namespace tl::app::pages {

void history_page_ui(AppState& app, widgets::UiContext& ui);

}  // namespace tl::app::pages
