// The utilities page: URL and Base64 coding, timestamps and UUIDs.
#pragma once

#include "tl/app/app/app_state.hpp"
#include "tl/app/lib/system_time.hpp"
#include "widgets/ui_context.hpp"

namespace tl::app::pages {

void utilities_page_ui(AppState& app, widgets::UiContext& ui);
// The same with the clock and time zone the timestamp buttons read (tests
// pass fakes).
void utilities_page_ui(AppState& app, widgets::UiContext& ui, const SystemTime& time);

}  // namespace tl::app::pages
