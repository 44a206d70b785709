/*
 * Validates UTF-8 one sequence at a time with check_at. It reads the lead byte for the width and
 * limits the second byte, so overlong forms, surrogates and values above U+10FFFF fail.
 * validate_utf8 stops at the first problem, while utf8_lossy replaces each bad sequence with
 * U+FFFD and keeps going.
 */
#include "utf8.hpp"

#include <fmt/format.h>

namespace tl::platform::detail {

namespace {

bool is_cont(unsigned char c) { return (c & 0xC0) == 0x80; }

// Checks one sequence at `i`; returns its length, or an error whose
// valid_up_to is `i`.
std::optional<Utf8Error> check_at(std::string_view s, std::size_t i, std::size_t& len) {
    const auto at = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b0 = at(i);
    const std::size_t n = s.size();
    if (b0 < 0x80) {
        len = 1;
        return std::nullopt;
    }
    // Continuation bytes and the lead bytes C0, C1 and F5–FF are invalid on their own, with error
    // length 1.
    std::size_t width = 0;
    if (b0 >= 0xC2 && b0 <= 0xDF) width = 2;
    else if (b0 >= 0xE0 && b0 <= 0xEF) width = 3;
    else if (b0 >= 0xF0 && b0 <= 0xF4) width = 4;
    else return Utf8Error{i, 1};

    const auto incomplete = Utf8Error{i, std::nullopt};
    // Running out of input inside a sequence is incomplete, with no error length, rather than
    // invalid.
    if (i + 1 >= n) return incomplete;
    const unsigned char b1 = at(i + 1);
    bool second_ok = false;
    if (width == 2) second_ok = is_cont(b1);
    else if (width == 3) {
        if (b0 == 0xE0) second_ok = b1 >= 0xA0 && b1 <= 0xBF;
        else if (b0 == 0xED) second_ok = b1 >= 0x80 && b1 <= 0x9F;
        else second_ok = is_cont(b1);
    } else {
        if (b0 == 0xF0) second_ok = b1 >= 0x90 && b1 <= 0xBF;
        else if (b0 == 0xF4) second_ok = b1 >= 0x80 && b1 <= 0x8F;
        else second_ok = is_cont(b1);
    }
    if (!second_ok) return Utf8Error{i, 1};
    for (std::size_t k = 2; k < width; ++k) {
        if (i + k >= n) return incomplete;
        // The error length k counts the bytes accepted so far, so the bad byte starts the next
        // check. Example: E2 82 28 gives length 2, and 28 is then read as ASCII.
        if (!is_cont(at(i + k))) return Utf8Error{i, k};
    }
    len = width;
    return std::nullopt;
}

}  // namespace

std::string Utf8Error::message() const {
    if (error_len) return fmt::format("invalid utf-8 sequence of {} bytes from index {}", *error_len, valid_up_to);
    return fmt::format("incomplete utf-8 byte sequence from index {}", valid_up_to);
}

std::optional<Utf8Error> validate_utf8(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        // Fast path over ASCII.
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        std::size_t len = 0;
        if (auto error = check_at(bytes, i, len)) return error;
        i += len;
    }
    return std::nullopt;
}

std::string utf8_lossy(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        std::size_t len = 0;
        if (auto error = check_at(bytes, i, len)) {
            out += "\xEF\xBF\xBD";
            // An incomplete tail is replaced by a single U+FFFD and ends the loop.
            i += error->error_len ? *error->error_len : bytes.size() - i;
            continue;
        }
        out.append(bytes.substr(i, len));
        i += len;
    }
    return out;
}

}  // namespace tl::platform::detail
