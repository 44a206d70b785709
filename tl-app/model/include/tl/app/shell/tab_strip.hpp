// What the tab strip shows of each tab and what its clicks do.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "tl/app/app/app_state.hpp"

namespace tl::app {

// The text on a tab's button: its title as shown, followed by " •" when the
// input was edited since it was opened or saved.
std::string tab_button_label(const Tab& tab);

// The clicks recorded while the strip is drawn; applied after the row.
struct TabStripClicks {
    std::optional<std::size_t> select = std::nullopt;
    std::optional<std::size_t> close = std::nullopt;
    bool new_tab = false;
};

// Applies them in this order: select, close, new tab. A close index that is
// no longer below the number of tabs is ignored; closing tab i of n makes
// tab min(i, n - 2) active (none when it was the last one), whichever tab
// was active before. The new tab is a parse tab with the settings' indent
// and key sorting.
void apply_tab_strip_clicks(AppState& app, const TabStripClicks& clicks);

}  // namespace tl::app
