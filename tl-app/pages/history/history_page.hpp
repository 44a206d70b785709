// The history page: stored inputs listed, searched, restored, deleted and cleared.
#pragma once

#include "tl/app/app/app_state.hpp"
#include "tl/app/lib/system_time.hpp"
#include "widgets/ui_context.hpp"

namespace tl::app::pages {

void history_page_ui(AppState& app, widgets::UiContext& ui);
// The same with the time zone the rows' times are shown in (tests pass a
// fake one).
void history_page_ui(AppState& app, widgets::UiContext& ui, const SystemTime& time);

}  // namespace tl::app::pages
