#include "tl/app/lib/byte_size.hpp"

#include <cstdio>
#include <limits>

namespace tl::app {

std::string format_byte_size(std::int64_t count) {
    // The most negative count has no positive twin; its magnitude is 2^63.
    const std::uint64_t magnitude =
        count < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(count) : static_cast<std::uint64_t>(count);
    double number = static_cast<double>(magnitude);
    const char* unit = "B";
    if (magnitude >= 1024) {
        number /= 1024.0;
        unit = "KB";
        if (number >= 1024.0) {
            number /= 1024.0;
            unit = "MB";
        }
    }
    // printf rounds the exact binary value, so a true tie (1.125) goes to
    // the even digit.
    char text[64];
    std::snprintf(text, sizeof text, "%s%.2f %s", count < 0 ? "-" : "", number, unit);
    return text;
}

std::int64_t byte_count(std::uint64_t length) {
    constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    return static_cast<std::int64_t>(length < kMax ? length : kMax);
}

}  // namespace tl::app
