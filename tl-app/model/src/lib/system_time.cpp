/*
 * Reads the clock, floored to whole seconds so instants before the epoch round down, and asks the
 * C library's local time conversion for the zone's UTC offset at a given instant, giving nothing
 * when that conversion fails.
 */
#include "tl/app/lib/system_time.hpp"

#include <chrono>
#include <ctime>

namespace tl::app {

std::int64_t LocalSystemTime::unix_seconds() const {
    const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::floor<std::chrono::seconds>(since_epoch).count();
}

std::optional<std::int64_t> LocalSystemTime::utc_offset_at(std::int64_t unix_seconds) const {
    const std::time_t t = static_cast<std::time_t>(unix_seconds);
    std::tm local{};
    if (::localtime_r(&t, &local) == nullptr) return std::nullopt;
    return static_cast<std::int64_t>(local.tm_gmtoff);
}

}  // namespace tl::app
