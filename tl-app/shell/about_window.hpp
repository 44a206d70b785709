// The about window's body: product, version, runtime and the help texts of
// every tool.
#pragma once

#include <array>
#include <string_view>

#include "tl/app/app/texts.hpp"

namespace tl::app::shell {

inline constexpr std::string_view kVersion = "1.1.1";

// The tools whose help the about window shows, in order (history has none).
inline constexpr std::array<std::string_view, 8> kHelpTopics = {"parse",   "minify", "editor",   "json5",
                                                                "convert", "diff",   "jsonpath", "utilities"};

void about_window_ui(const Texts& texts);
// Each topic's heading (when not empty) and its paragraphs.
void about_help_ui(const Texts& texts);

}  // namespace tl::app::shell
