// Tooltips that appear once the pointer has rested on an item (about half a
// second, as desktop toolkits wait), beside the item rather than over it,
// wrapped so that they stay inside the window. Nothing spins while one is
// awaited: the frame just drawn says when the next one is due.
#pragma once

#include <optional>
#include <string_view>

#include "widgets/popup_place.hpp"

namespace tl::app::widgets {

// How long the pointer rests on an item before its tooltip shows, seconds.
inline constexpr float kTooltipDelay = 0.5f;

// A tooltip holding any text for the last item. It shows once the pointer
// has rested on the item for kTooltipDelay (moving or pressing starts the
// wait again) and stays while the pointer is on the item. It is placed
// beside the item, `side` first, or beside `avoid` when given (the menu
// holding an entry, so that no entry is covered). Nothing for an empty text.
void tooltip_for_last_item(std::string_view text, TooltipSide side = TooltipSide::Below);
void tooltip_for_last_item(std::string_view text, TooltipSide side, const ScreenRect& avoid);

// Seconds until a tooltip that the frame just drawn was waiting for is due
// (nothing when none waits): draw one frame then.
std::optional<float> tooltip_due_in();

}  // namespace tl::app::widgets
