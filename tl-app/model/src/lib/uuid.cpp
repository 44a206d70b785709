/*
 * Makes random version 4 UUIDs. random_uuids draws 16 bytes per UUID into one buffer through
 * fill_random, which reads the kernel source with getrandom. uuid_v4_text then sets the version
 * and variant bits and writes 36 lowercase characters in 8-4-4-4-12 groups.
 */
#include "tl/app/lib/uuid.hpp"

#include <sys/random.h>

#include <algorithm>
#include <array>
#include <cerrno>

#include "tl/base/ascii.hpp"

namespace tl::app {

namespace {

// Fills `out` from the kernel's random source, waiting for it to be seeded.
Result<void, platform::IoError> fill_random(std::span<std::uint8_t> out) {
    std::size_t filled = 0;
    while (filled < out.size()) {
        // getrandom may return fewer bytes than asked for, so the loop continues from filled;
        // EINTR is retried, and any other error is returned.
        const ssize_t got = ::getrandom(out.data() + filled, out.size() - filled, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            return fail(platform::IoError::from_errno(errno));
        }
        filled += static_cast<std::size_t>(got);
    }
    return {};
}

}  // namespace

std::string uuid_v4_text(std::span<const std::uint8_t, 16> random) {
    std::array<std::uint8_t, 16> bytes;
    std::copy(random.begin(), random.end(), bytes.begin());
    // The high nibble of byte 6 becomes 4.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
    // The top two bits of byte 8 become 10.
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // variant 10
    std::string text;
    text.reserve(36);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Hyphens before bytes 4, 6, 8 and 10 give the 8-4-4-4-12 groups: 32 hex digits plus 4
        // hyphens, 36 characters in all.
        if (i == 4 || i == 6 || i == 8 || i == 10) text.push_back('-');
        text.push_back(ascii::hex_digit_lower(bytes[i] >> 4));
        text.push_back(ascii::hex_digit_lower(bytes[i]));
    }
    return text;
}

Result<std::vector<std::string>, platform::IoError> random_uuids(std::size_t count) {
    // With count 0 the buffer is empty, fill_random's loop does not run, and the result is an
    // empty list.
    std::vector<std::uint8_t> random(count * 16);
    if (auto filled = fill_random(random); !filled) return fail(filled.error());
    std::vector<std::string> out;
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        out.push_back(uuid_v4_text(std::span<const std::uint8_t, 16>(random.data() + i * 16, 16)));
    }
    return out;
}

}  // namespace tl::app
