// Interim: the editor pane's editor_ui (line numbers, highlighting, search)
// takes the place of this editor of the tab's input on the diff and JSONPath
// pages; every call site is marked.
#pragma once

#include "tl/app/app_state.hpp"
#include "widgets/ui_context.hpp"

namespace tl::app::pages::interim {

// The tab's input in a plain multi-line field filling the rest of the area;
// an edit schedules validation. A text above the large-text size shows a
// read-only notice instead, an oversized one its size.
void left_editor(AppState& app, Tab& tab, widgets::UiContext& ui);

}  // namespace tl::app::pages::interim
