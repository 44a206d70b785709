// Where menus and tooltips go: below or above the button, aligned with it,
// inside the window; tooltips beside what they describe.
#include <gtest/gtest.h>

#include "widgets/popup_place.hpp"

namespace tl::app::widgets {
namespace {

// A 900 by 600 window at the origin, so the room below a button is 600 minus its bottom and the
// room to the right of an item is 900 minus its right edge.
const ScreenRect kWindow{ImVec2(0, 0), ImVec2(900, 600)};

// Builds a rectangle from its corner and size, so box(100, 10, 80, 24) spans 100..180 across and
// 10..34 down.
ScreenRect box(float x, float y, float w, float h) { return {ImVec2(x, y), ImVec2(x + w, y + h)}; }

TEST(PlaceMenu, BelowOrAboveTheButtonAlignedWithItAndInsideTheWindow) {
    struct Case {
        const char* what;
        ScreenRect button;
        ImVec2 size;
        ImVec2 pos;
        float max_height;
    };
    // Expected results. Near the right edge, the button spans 820..890, and a 200-wide menu at 820
    // would reach 1020, so its right edge goes to 890 and it starts at 690. With no room below, a
    // button whose bottom is 594 leaves 6 points. The 90-high menu then starts at 570 - 90 = 480.
    // When the menu is taller than either side, the larger side wins: 376 below a button ending at
    // 224, or 400 above one starting at 400, with max_height capping the height at that room.
    const Case cases[] = {
        {"room below: under the button, left edges aligned", box(100, 10, 80, 24), ImVec2(120, 90), ImVec2(100, 34),
         566},
        {"near the right edge: right edges aligned", box(820, 10, 70, 24), ImVec2(200, 90), ImVec2(690, 34), 566},
        {"no room below: above, bottom on the button's top", box(300, 570, 72, 24), ImVec2(80, 90), ImVec2(300, 480),
         570},
        {"wider than both alignments: pushed inside", box(300, 10, 60, 24), ImVec2(850, 40), ImVec2(50, 34), 566},
        {"as wide as the window: at its left edge", box(300, 10, 60, 24), ImVec2(900, 40), ImVec2(0, 34), 566},
        {"taller than either side: the larger one, scrolled", box(10, 200, 60, 24), ImVec2(100, 700), ImVec2(10, 224),
         376},
        {"taller than either side, more room above", box(10, 400, 60, 24), ImVec2(100, 700), ImVec2(10, 0), 400},
    };
    for (const Case& c : cases) {
        const PopupPlace place = place_menu(c.button, c.size, kWindow);
        EXPECT_FLOAT_EQ(place.pos.x, c.pos.x) << c.what;
        EXPECT_FLOAT_EQ(place.pos.y, c.pos.y) << c.what;
        EXPECT_FLOAT_EQ(place.max_height, c.max_height) << c.what;
        // Never over its own button.
        const float bottom = place.pos.y + std::min(c.size.y, place.max_height);
        EXPECT_TRUE(bottom <= c.button.min.y || place.pos.y >= c.button.max.y) << c.what;
    }
}

TEST(PlaceTooltip, BesideTheItemOnTheFirstSideWithRoomAndInsideTheWindow) {
    struct Case {
        const char* what;
        ScreenRect item;
        ImVec2 size;
        TooltipSide side;
        ImVec2 pos;
    };
    // With a gap of 4, the entry 0..200 puts the tooltip at x = 204, and y = 112 - 10 = 102
    // centres it on the entry's middle. With no room on either side it goes below at 124 + 4 =
    // 128. The item at 590..600 centres at 595 - 20 = 575, which would end at 615, so it is pulled
    // up to 600 - 40 = 560.
    const Case cases[] = {
        {"list entry: to its right, centred on its height", box(0, 100, 200, 24), ImVec2(300, 20), TooltipSide::Right,
         ImVec2(204, 102)},
        {"list entry, no room right: to its left", box(500, 100, 200, 24), ImVec2(300, 20), TooltipSide::Right,
         ImVec2(196, 102)},
        {"list entry, no room beside: below", box(100, 100, 700, 24), ImVec2(300, 20), TooltipSide::Right,
         ImVec2(100, 128)},
        {"row item: below it", box(100, 10, 30, 24), ImVec2(300, 20), TooltipSide::Below, ImVec2(100, 38)},
        {"row item near the right edge: below, pushed inside", box(850, 10, 30, 24), ImVec2(300, 20),
         TooltipSide::Below, ImVec2(600, 38)},
        {"row item at the bottom: above it", box(100, 570, 30, 24), ImVec2(300, 20), TooltipSide::Below,
         ImVec2(100, 546)},
        {"beside a low item: kept above the window's bottom", box(0, 590, 200, 10), ImVec2(300, 40), TooltipSide::Right,
         ImVec2(204, 560)},
    };
    for (const Case& c : cases) {
        const ImVec2 pos = place_tooltip(c.item, c.size, kWindow, c.side, 4.0f);
        EXPECT_FLOAT_EQ(pos.x, c.pos.x) << c.what;
        EXPECT_FLOAT_EQ(pos.y, c.pos.y) << c.what;
        // Strict comparisons, so a tooltip that only touches the item's edge does not count as
        // overlapping it.
        const bool overlaps = pos.x < c.item.max.x && pos.x + c.size.x > c.item.min.x && pos.y < c.item.max.y &&
                              pos.y + c.size.y > c.item.min.y;
        EXPECT_FALSE(overlaps) << c.what;
    }
}

TEST(TooltipWidth, ListEntriesWrapToTheRoomBesideThem) {
    struct Case {
        const char* what;
        ScreenRect item;
        TooltipSide side;
        float width;
    };
    // Expected limits with a gap of 4: 900 - 200 - 4 = 696 to the right. The entry at 600..800 has
    // 96 on its right, under the 100 passed, so its left room 600 - 4 = 596 is used. Across
    // 50..850 both sides have 46, so the limit is the window's 900.
    const Case cases[] = {
        {"side bar entry: the room to its right", box(0, 100, 200, 24), TooltipSide::Right, 696},
        {"entry at the right: the room to its left", box(600, 100, 200, 24), TooltipSide::Right, 596},
        {"entry across the window: the window's width", box(50, 100, 800, 24), TooltipSide::Right, 900},
        {"row item: the window's width", box(0, 10, 30, 24), TooltipSide::Below, 900},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(tooltip_width_limit(c.item, kWindow, c.side, 4.0f, 100.0f), c.width) << c.what;
        // A tooltip of that width fits beside a list's entry.
        if (c.width < kWindow.width()) {
            const ImVec2 pos = place_tooltip(c.item, ImVec2(c.width, 40), kWindow, c.side, 4.0f);
            EXPECT_TRUE(pos.x >= c.item.max.x || pos.x + c.width <= c.item.min.x) << c.what;
        }
    }
}

}  // namespace
}  // namespace tl::app::widgets
