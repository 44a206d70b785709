// Drawing of the toasts: the queue's notices as framed boxes in the bottom
// right corner, above everything, taking no input.
#pragma once

#include <imgui.h>

#include <string_view>
#include <vector>

#include "tl/app/app/services.hpp"
#include "tl/app/toasts/toasts.hpp"

namespace tl::app::widgets {

// Space kept from the window corner, the column width and the box margins.
inline constexpr float kToastCornerOffset = 16.0f;
inline constexpr float kToastColumnWidth = 360.0f;
inline constexpr float kToastMarginX = 12.0f;
inline constexpr float kToastMarginY = 8.0f;
inline constexpr float kToastRounding = 8.0f;

// Expires old toasts, draws the rest (oldest on top) and asks the host for a
// repaint 200 ms later while any is shown. Call last in every frame.
void show_toasts(Toasts& toasts, Instant now, Host& host);

}  // namespace tl::app::widgets
