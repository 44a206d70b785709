// The window icon: an embedded PNG decoded into RGBA pixels.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tl::app::runner {

struct IconImage {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;  // width x height x 4
};

enum class IconProblem : std::uint8_t { None, Header, Decode, PixelFormat };

struct IconDecoding {
    std::optional<IconImage> image;
    IconProblem problem = IconProblem::None;
    std::string error;    // display text for Header and Decode
    int color_type = -1;  // PNG colour type, for PixelFormat
    int bit_depth = -1;   // PNG bit depth, for PixelFormat
};

// 8-bit RGBA is taken as it is, 8-bit RGB gets an opaque alpha; anything else
// is refused. Pure: no logging.
IconDecoding decode_icon(std::span<const unsigned char> png);

// decode_icon plus the warnings of a refused icon; nothing when refused.
std::optional<IconImage> load_window_icon(std::span<const unsigned char> png);

}  // namespace tl::app::runner
