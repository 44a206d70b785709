// Drawing of the toasts: the queue's notices as framed boxes in the bottom
// right corner, above everything, taking no input. The model expires them
// (AppState::expire_toasts); this only draws what the queue holds.
#pragma once

#include <imgui.h>

#include "tl/app/toasts/toasts.hpp"

namespace tl::app::widgets {

// Space kept from the window corner, the column width and the box margins.
inline constexpr float kToastCornerOffset = 16.0f;
inline constexpr float kToastColumnWidth = 360.0f;
inline constexpr float kToastMarginX = 12.0f;
inline constexpr float kToastMarginY = 8.0f;
inline constexpr float kToastRounding = 8.0f;

// Draws every toast of the queue, oldest on top. Call last in every frame.
void show_toasts(const Toasts& toasts);

}  // namespace tl::app::widgets
