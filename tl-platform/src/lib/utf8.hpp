// UTF-8 validation with the decoder's positioned messages, and lossy
// conversion of arbitrary bytes (paths) to UTF-8 text.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tl::platform::detail {

struct Utf8Error {
    std::size_t valid_up_to = 0;
    // Length of the invalid sequence; absent when the input ends inside a
    // sequence that could still have been valid.
    std::optional<std::size_t> error_len;

    // "invalid utf-8 sequence of N bytes from index I" or
    // "incomplete utf-8 byte sequence from index I".
    std::string message() const;
};

std::optional<Utf8Error> validate_utf8(std::string_view bytes);

// Every invalid sequence becomes U+FFFD.
std::string utf8_lossy(std::string_view bytes);

}  // namespace tl::platform::detail
