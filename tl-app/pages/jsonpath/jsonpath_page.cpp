#include "pages/jsonpath/jsonpath_page.hpp"

#include "widgets/layout.hpp"

namespace tl::app::pages {

void jsonpath_page_ui(AppState& app, widgets::UiContext&) {
    if (const Tab* tab = app.active_tab()) widgets::label(tab->title);
}

}  // namespace tl::app::pages
