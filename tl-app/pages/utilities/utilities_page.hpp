// The utilities page: URL and Base64 coding, timestamps and UUIDs.
#pragma once

#include "tl/app/app_state.hpp"
#include "widgets/ui_context.hpp"

namespace tl::app::pages {

void utilities_page_ui(AppState& app, widgets::UiContext& ui);

}  // namespace tl::app::pages
