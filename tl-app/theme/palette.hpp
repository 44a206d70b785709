// The program's colours: light and dark pairs that every view picks from by
// the theme in force.
#pragma once

#include <cstdint>

namespace tl::app::theme {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

struct ColorPair {
    Rgb light;
    Rgb dark;
    Rgb pick(bool dark_theme) const { return dark_theme ? dark : light; }
};

namespace palette {
inline constexpr ColorPair text{{31, 35, 41}, {231, 233, 236}};
inline constexpr ColorPair surface{{245, 247, 250}, {34, 35, 39}};
inline constexpr ColorPair hovered_surface{{238, 241, 245}, {43, 45, 49}};
inline constexpr ColorPair stroke{{220, 220, 220}, {58, 61, 68}};
inline constexpr ColorPair accent{{0, 82, 217}, {75, 135, 255}};
inline constexpr ColorPair panel{{255, 255, 255}, {24, 25, 28}};
inline constexpr ColorPair selection_stroke{{255, 255, 255}, {255, 255, 255}};
inline constexpr ColorPair success{{43, 164, 113}, {53, 196, 138}};
inline constexpr ColorPair error{{213, 73, 65}, {240, 107, 99}};
inline constexpr ColorPair changed{{227, 115, 24}, {240, 138, 60}};
inline constexpr ColorPair line_number{{94, 102, 115}, {166, 173, 184}};
}  // namespace palette

// Width of every frame and selection stroke, in points.
inline constexpr float kStrokeWidth = 1.0f;

}  // namespace tl::app::theme
