// Compact JSON text of a document value (no blanks, members in document
// order, numbers as written), for catalogue values that are not strings.
#pragma once

#include <string>

#include "tl/core/value.hpp"

namespace tl::i18n::detail {

// Walks the value with an explicit stack, so any nesting depth is safe.
void append_compact_json(std::string& out, const core::JsonValue& value);

}  // namespace tl::i18n::detail
