#include "pages/diff/diff_page.hpp"

#include "widgets/layout.hpp"

namespace tl::app::pages {

void diff_page_ui(AppState& app, widgets::UiContext&) {
    if (const Tab* tab = app.active_tab()) widgets::label(tab->title);
}

}  // namespace tl::app::pages
