// The home page: the product title and one large button per tool.
#pragma once

#include "tl/app/app/app_state.hpp"
#include "widgets/ui_context.hpp"

namespace tl::app::pages {

void home_page_ui(AppState& app, widgets::UiContext& ui);

}  // namespace tl::app::pages
