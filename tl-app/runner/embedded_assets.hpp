// Files built into the executable: the CJK and icon font subsets and the
// window icon (see runner/CMakeLists.txt).
#pragma once

#include <span>

namespace tl::app::runner {

std::span<const unsigned char> embedded_cjk_font();
std::span<const unsigned char> embedded_icon_font();
std::span<const unsigned char> embedded_window_icon();

}  // namespace tl::app::runner
