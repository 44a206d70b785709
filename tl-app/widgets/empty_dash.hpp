// The dash the views show in place of empty content.
#pragma once

#include <string_view>

namespace tl::app::widgets {

inline constexpr std::string_view kEmptyDash = "\xE2\x80\x94";  // —

}  // namespace tl::app::widgets
