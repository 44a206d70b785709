// Numbers in the JSON text of the files this package writes. Strings go
// through the core's writer (tl/core/writer.hpp).
#pragma once

#include <optional>
#include <string>

namespace tl::platform::detail {

// The shortest decimal text that reads back as the same 32-bit float, with
// ".0" for whole numbers; nothing for infinities and NaN.
std::optional<std::string> format_f32(float value);

}  // namespace tl::platform::detail
