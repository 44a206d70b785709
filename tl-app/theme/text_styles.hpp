// The five text styles and their sizes at a font scale.
#pragma once

#include <array>
#include <cstdint>

namespace tl::app::theme {

enum class TextStyle : std::uint8_t { Heading = 0, Body = 1, Small = 2, Button = 3, Monospace = 4 };
enum class FontFamily : std::uint8_t { Proportional = 0, Monospace = 1 };

struct TextStyleDef {
    TextStyle style;
    float base_size;  // points at scale 1
    FontFamily family;
};

inline constexpr std::array<TextStyleDef, 5> kTextStyles = {{
    {TextStyle::Heading, 24.0f, FontFamily::Proportional},
    {TextStyle::Body, 14.0f, FontFamily::Proportional},
    {TextStyle::Small, 10.0f, FontFamily::Proportional},
    {TextStyle::Button, 14.0f, FontFamily::Proportional},
    {TextStyle::Monospace, 14.0f, FontFamily::Monospace},
}};

// The scale actually used: the given one when positive and finite, else 1.
float effective_scale(float font_scale);
// max(base x scale, 1) for the style, with the scale made effective first.
float text_size(TextStyle style, float font_scale);

}  // namespace tl::app::theme
