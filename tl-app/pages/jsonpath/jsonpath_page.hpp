// The JSONPath page: a query run over the tab's parsed document, each match listed and copyable.
#pragma once

#include "tl/app/app/app_state.hpp"
#include "widgets/ui_context.hpp"

namespace tl::app::pages {

void jsonpath_page_ui(AppState& app, widgets::UiContext& ui);

}  // namespace tl::app::pages
