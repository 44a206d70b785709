#include "pages/tool_frame/tool_frame.hpp"

#include "widgets/layout.hpp"

namespace tl::app::pages {

void tool_frame_ui(AppState& app, widgets::UiContext&) {
    if (const Tab* tab = app.active_tab()) widgets::label(tab->title);
}

}  // namespace tl::app::pages
