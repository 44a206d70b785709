// I-Regexp (RFC 9485) checked and rewritten for Oniguruma.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tl::core::jsonpath {

// Groups nested deeper than this make a pattern count as invalid, so the
// engine's own recursive parser never sees a hostile depth.
inline constexpr int kMaxRegexNesting = 256;

// The pattern in Oniguruma's Ruby syntax with the same meaning, unanchored,
// or nothing when the text is not an I-Regexp. Every character outside
// letters and digits becomes a \x{..} escape, so none of Oniguruma's extra
// syntax ("^", "$", "&&" in classes, ...) can take effect; "." becomes
// [^\n\r] and groups do not capture.
std::optional<std::string> iregexp_to_oniguruma(std::string_view pattern);

}  // namespace tl::core::jsonpath
