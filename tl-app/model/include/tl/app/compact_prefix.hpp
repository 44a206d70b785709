// The beginning of a value's compact JSON text, written only as far as it is
// shown: previews and result rows of documents of any size cost at most
// their bound per value, never the whole value.
#pragma once

#include <cstddef>

#include "tl/app/leaf_types.hpp"
#include "tl/app/text_prefix.hpp"

namespace tl::app {

// The first `max_chars` characters of the compact JSON text of `value` (the
// core writer's layout: no blanks, numbers as written, the same escapes);
// `cut` when the whole text is longer. Writing stops at the bound; no
// recursion on the value's depth.
TextPrefix compact_prefix(const JsonValue& value, std::size_t max_chars);

}  // namespace tl::app
