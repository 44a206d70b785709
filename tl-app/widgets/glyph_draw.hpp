// Draws UTF-8 bytes glyph by glyph into an ImDrawList, so that no ImGui text
// call ever sees the text: only the glyphs inside the clip are emitted, a
// character above U+FFFF or missing from the font becomes a box outline of
// its cell, and malformed bytes are drawn as U+FFFD (or its box).
#pragma once

#include <imgui.h>

#include <cstddef>
#include <string_view>

#include "widgets/json_colors.hpp"
#include "widgets/text_layout.hpp"

namespace tl::app::widgets {

// Colours of a row: one colour, or token runs of the row's piece (`base` is
// the piece's start offset).
struct RowColors {
    ImU32 plain = 0;
    const TokenRun* runs = nullptr;
    std::size_t run_count = 0;
    std::size_t base = 0;
    const JsonColors* json = nullptr;
};

// Draws text[begin, end) with its top-left corner at `origin`; glyphs
// entirely left of `clip_min_x` are skipped and drawing stops right of
// `clip_max_x`. Returns the x after the last character drawn.
float draw_glyphs(ImDrawList* list, const FontMetrics& metrics, std::string_view text, std::size_t begin,
                  std::size_t end, ImVec2 origin, float clip_min_x, float clip_max_x, const RowColors& colors);

}  // namespace tl::app::widgets
