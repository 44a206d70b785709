// Small text helpers of the application.
#pragma once

#include <string>
#include <string_view>

namespace tl::app {

// Unicode lower-casing: every character's lower-case mapping, with the two
// rules that change a character's length or depend on its neighbours
// (capital I with dot above keeps the dot; capital sigma at the end of a word
// takes the final form). Invalid bytes pass unchanged.
std::string lowercase_text(std::string_view text);

// ASCII letters lower-cased, every other byte unchanged (file extensions,
// font names).
std::string ascii_lower(std::string text);

// White space (the Unicode White_Space set) removed at both ends.
std::string trim_text(std::string_view text);

}  // namespace tl::app
