// Small text helpers of the application.
#pragma once

#include <string>
#include <string_view>

namespace tl::app {

// Lower-cases letters of the Latin, Greek and Cyrillic alphabets (the scripts
// of the interface languages and of common file names); other characters and
// invalid bytes pass unchanged.
std::string lowercase_text(std::string_view text);

// ASCII letters lower-cased, every other byte unchanged (file extensions,
// font names).
std::string ascii_lower(std::string text);

// White space (the Unicode White_Space set) removed at both ends.
std::string trim_text(std::string_view text);

}  // namespace tl::app
