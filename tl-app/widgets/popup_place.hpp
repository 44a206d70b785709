// Where menus, drop-downs and tooltips go on the screen: menus below their
// button (above it when there is no room), tooltips beside what they
// describe; both kept inside the window. Plain geometry, no toolkit state.
#pragma once

#include <imgui.h>

namespace tl::app::widgets {

struct ScreenRect {
    ImVec2 min;
    ImVec2 max;
    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
};

struct PopupPlace {
    ImVec2 pos;
    // The popup's height may not exceed this (it scrolls instead).
    float max_height = 0.0f;
};

// A menu of `size` opened from `anchor` inside `area`: below the anchor
// when it fits there, else above it when it fits there, else on the side
// with more room (and no taller than that room). Left-aligned with the
// anchor, or right-aligned when that runs past the area's right edge, or
// pushed inside the area when neither fits. A menu wider than the area is
// placed at its left edge (callers keep menus no wider than the area).
PopupPlace place_menu(const ScreenRect& anchor, ImVec2 size, const ScreenRect& area);

// Which side of an item a tooltip tries first.
enum class TooltipSide : unsigned char {
    Below,  // items in a row: below, above, right, left
    Right,  // entries of a list or menu: right, left, below, above
};

// The widest a tooltip beside `avoid` may be laid out: for a list's entry
// (`first` Right) the room right or left of it, whichever is larger, so
// that the wrapped tooltip stands beside the entry rather than over the
// next ones; the area's width for an item in a row, or where neither side
// has `least` points.
float tooltip_width_limit(const ScreenRect& avoid, const ScreenRect& area, TooltipSide first, float gap, float least);

// A tooltip of `size` beside `avoid` (the item it describes, or the menu
// holding it), `gap` apart, on the first side of the order that has room:
// below or above starting at the item's left edge, right or left centred
// on its height; covering the item only when no side has room. Always
// inside the area as far as the size allows.
ImVec2 place_tooltip(const ScreenRect& avoid, ImVec2 size, const ScreenRect& area, TooltipSide first, float gap);

}  // namespace tl::app::widgets
