// Version-4 UUIDs for the utilities page.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "tl/base/result.hpp"
#include "tl/platform/error.hpp"

namespace tl::app {

// The 36-character lower-case 8-4-4-4-12 text of a version-4 UUID made of
// 16 random bytes; the version nibble and the variant bits are set here.
std::string uuid_v4_text(std::span<const std::uint8_t, 16> random);

// `count` new version-4 UUIDs from the kernel's random source (getrandom).
Result<std::vector<std::string>, platform::IoError> random_uuids(std::size_t count);

}  // namespace tl::app
