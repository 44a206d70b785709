/*
 * Builds the fixed light and dark colour tables for the JSON token classes: one opaque RGBA value
 * per class. The fields are listed in the order JsonColors declares them, as designated
 * initializers require.
 */
#include "widgets/json_colors.hpp"

namespace tl::app::widgets {

JsonColors json_colors_light() {
    return {
        .text = IM_COL32(31, 35, 41, 255),
        .key = IM_COL32(0, 82, 217, 255),
        .string = IM_COL32(17, 125, 64, 255),
        .number = IM_COL32(176, 84, 0, 255),
        .keyword = IM_COL32(130, 80, 223, 255),
        .punctuation = IM_COL32(94, 102, 115, 255),
        .invalid = IM_COL32(213, 73, 65, 255),
    };
}

JsonColors json_colors_dark() {
    return {
        .text = IM_COL32(231, 233, 236, 255),
        .key = IM_COL32(117, 170, 255, 255),
        .string = IM_COL32(126, 214, 140, 255),
        .number = IM_COL32(255, 166, 87, 255),
        .keyword = IM_COL32(205, 160, 255, 255),
        .punctuation = IM_COL32(166, 173, 184, 255),
        .invalid = IM_COL32(240, 107, 99, 255),
    };
}

}  // namespace tl::app::widgets
