#include "widgets/popup_place.hpp"

#include <algorithm>

namespace tl::app::widgets {

namespace {

// `at` moved so that [at, at + length] lies in [low, high] where it can;
// the low end wins when it cannot.
float clamp_span(float at, float length, float low, float high) { return std::max(low, std::min(at, high - length)); }

}  // namespace

PopupPlace place_menu(const ScreenRect& anchor, ImVec2 size, const ScreenRect& area) {
    const float below = area.max.y - anchor.max.y;
    const float above = anchor.min.y - area.min.y;
    PopupPlace place;
    bool down = true;
    if (size.y <= below) {
        place.max_height = below;
    } else if (size.y <= above) {
        down = false;
        place.max_height = above;
    } else {
        down = below >= above;
        place.max_height = std::max(std::max(below, above), 0.0f);
    }
    const float height = std::min(size.y, place.max_height);
    place.pos.y = down ? anchor.max.y : anchor.min.y - height;

    auto inside = [&](float x) { return x >= area.min.x && x + size.x <= area.max.x; };
    if (inside(anchor.min.x)) {
        place.pos.x = anchor.min.x;
    } else if (inside(anchor.max.x - size.x)) {
        place.pos.x = anchor.max.x - size.x;
    } else {
        place.pos.x = clamp_span(anchor.min.x, size.x, area.min.x, area.max.x);
    }
    return place;
}

float tooltip_width_limit(const ScreenRect& avoid, const ScreenRect& area, TooltipSide first, float gap, float least) {
    if (first != TooltipSide::Right) return area.width();
    const float beside = std::max(area.max.x - avoid.max.x - gap, avoid.min.x - area.min.x - gap);
    return beside >= least ? beside : area.width();
}

ImVec2 place_tooltip(const ScreenRect& avoid, ImVec2 size, const ScreenRect& area, TooltipSide first, float gap) {
    enum Side { Right, Left, Below, Above };
    static constexpr Side kListOrder[] = {Right, Left, Below, Above};
    static constexpr Side kRowOrder[] = {Below, Above, Right, Left};
    const Side* order = first == TooltipSide::Right ? kListOrder : kRowOrder;
    // Below or above, it starts where the item starts; beside it, it is
    // centred on the item's height; either way it stays inside.
    const float x_along = clamp_span(avoid.min.x, size.x, area.min.x, area.max.x);
    const float y_along = clamp_span((avoid.min.y + avoid.max.y - size.y) * 0.5f, size.y, area.min.y, area.max.y);
    for (int i = 0; i < 4; ++i) {
        switch (order[i]) {
            case Right:
                if (avoid.max.x + gap + size.x <= area.max.x) return ImVec2(avoid.max.x + gap, y_along);
                break;
            case Left:
                if (avoid.min.x - gap - size.x >= area.min.x) return ImVec2(avoid.min.x - gap - size.x, y_along);
                break;
            case Below:
                if (avoid.max.y + gap + size.y <= area.max.y) return ImVec2(x_along, avoid.max.y + gap);
                break;
            case Above:
                if (avoid.min.y - gap - size.y >= area.min.y) return ImVec2(x_along, avoid.min.y - gap - size.y);
                break;
        }
    }
    // No side has room (a tooltip nearly as large as the window).
    return ImVec2(x_along, y_along);
}

}  // namespace tl::app::widgets
