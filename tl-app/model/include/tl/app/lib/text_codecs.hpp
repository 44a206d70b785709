// The encoders of the utilities page: URL percent-encoding and Base64 (the
// standard alphabet with canonical padding).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "tl/base/result.hpp"
#include "tl/base/unicode.hpp"

namespace tl::app {

// Why a decoding failed. The display texts are the decoders' English
// descriptions that the page shows inside its failure text.
struct DecodeError {
    enum class Kind : std::uint8_t {
        InvalidSymbol,      // "Invalid symbol {byte}, offset {offset}."
        InvalidLength,      // "Invalid input length: {count}"
        InvalidPadding,     // "Invalid padding"
        InvalidLastSymbol,  // "Invalid last symbol {byte}, offset {offset}."
        InvalidUtf8,        // the UTF-8 problem's message
    };
    Kind kind = Kind::InvalidSymbol;
    std::uint8_t byte = 0;
    std::size_t offset = 0;  // the symbol's offset, or the symbol count of InvalidLength
    unicode::Utf8Problem utf8;

    std::string display_text() const;
    bool operator==(const DecodeError&) const = default;
};

// The UTF-8 bytes of `text`: A-Z, a-z, 0-9, "-", ".", "_" and "~" copied,
// every other byte written as "%" and two upper-case hexadecimal digits.
std::string percent_encode(std::string_view text);

// "%" and two hexadecimal digits (either case) become that byte; any other
// "%" and "+" stay as they are. The bytes must form UTF-8.
Result<std::string, DecodeError> percent_decode(std::string_view text);

// Standard Base64 of the bytes, padded with "=" to a multiple of four.
std::string base64_encode(std::string_view bytes);

// Decodes `text` trimmed of Unicode white space; offsets count from the
// trimmed start. Checks, in this order: a byte outside the alphabet, or
// anything but "=" after the first "=" (InvalidSymbol); symbols that leave
// one over a group of four (InvalidLength with the number of symbols before
// the padding); padding other than exactly what completes the last group
// (InvalidPadding); bits of the last symbol that fall beyond the decoded
// bytes and are not zero (InvalidLastSymbol); bytes that are not UTF-8.
Result<std::string, DecodeError> base64_decode(std::string_view text);

}  // namespace tl::app
