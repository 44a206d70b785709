// Small pieces of JSON text for the files this package writes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tl::platform::detail {

// Appends a JSON string: quotes, with '"', '\\' and control characters escaped.
void append_json_string(std::string& out, std::string_view text);

// The shortest decimal text that reads back as the same 32-bit float, with
// ".0" for whole numbers; nothing for infinities and NaN.
std::optional<std::string> format_f32(float value);

}  // namespace tl::platform::detail
