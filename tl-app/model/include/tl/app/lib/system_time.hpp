// The calendar clock and the local time zone, as the utilities and history
// pages read them. The real ones ask the operating system; tests pass fakes.
#pragma once

#include <cstdint>
#include <optional>

namespace tl::app {

class SystemTime {
public:
    virtual ~SystemTime() = default;
    // The system clock in whole Unix seconds (negative before 1970).
    virtual std::int64_t unix_seconds() const = 0;
    // The local UTC offset in seconds at an instant, when the system reports
    // one.
    virtual std::optional<std::int64_t> utc_offset_at(std::int64_t unix_seconds) const = 0;
};

// The system clock and the time zone of the process environment (TZ, else
// the system's zone).
class LocalSystemTime final : public SystemTime {
public:
    std::int64_t unix_seconds() const override;
    std::optional<std::int64_t> utc_offset_at(std::int64_t unix_seconds) const override;
};

}  // namespace tl::app
