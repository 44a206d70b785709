// The editor of a tab's input, as the tool frame, the diff page and the
// JSONPath page show it.
#pragma once

#include "tl/app/app/app_state.hpp"
#include "widgets/ui_context.hpp"

namespace tl::app::pages {

// The search bar while it is open, then by the tab's size: the size notice
// of an oversized text, the read-only banner and large-text view of a large
// one, or the code editor.
void editor_ui(AppState& app, Tab& tab, widgets::UiContext& ui);

}  // namespace tl::app::pages
