// The regular expressions of match() and search(): I-Regexp patterns
// translated for the program's regular-expression engine, which bounds every
// search (tl/core/regex.hpp).
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "tl/core/regex.hpp"

namespace tl::core::jsonpath {

// Longer patterns count as invalid: a pattern of a few kilobytes of
// character classes already compiles to megabytes.
inline constexpr std::size_t kMaxPatternBytes = 4096;

// The compiled pattern, or null when it is longer than kMaxPatternBytes, is
// not an I-Regexp or the engine refuses it (too many repetitions, for one):
// match() and search() are then false. `whole`: the pattern must match the
// entire text (match()); otherwise any substring (search()).
std::unique_ptr<Regex> compile_iregexp(std::string_view pattern, bool whole);

}  // namespace tl::core::jsonpath
