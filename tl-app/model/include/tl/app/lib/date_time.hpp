// Calendar dates of Unix times (proleptic Gregorian, UTC), their RFC 3339
// text, and the timestamps of the utilities page.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tl/base/result.hpp"

namespace tl::app {

// The range of dates the program computes with: the first second of the
// year -9999 to the last second of 9999, UTC.
inline constexpr std::int64_t kEarliestUnixSeconds = -377'705'116'800;
inline constexpr std::int64_t kLatestUnixSeconds = 253'402'300'799;

// Inputs this large or larger (in magnitude) are milliseconds.
inline constexpr std::int64_t kMillisecondInputs = 100'000'000'000;

struct CivilDateTime {
    std::int64_t year = 1970;
    int month = 1;  // 1-12
    int day = 1;    // 1-31
    int hour = 0;
    int minute = 0;
    int second = 0;

    bool operator==(const CivilDateTime&) const = default;
};

// The UTC date and time of a Unix time (any value within +-2^62 seconds).
CivilDateTime civil_from_unix(std::int64_t unix_seconds);

// Why a timestamp could not be read or written; the display texts are the
// English descriptions shown inside the page's failure text.
struct TimestampError {
    enum class Kind : std::uint8_t {
        Empty,             // "cannot parse integer from empty string"
        InvalidDigit,      // "invalid digit found in string"
        PositiveOverflow,  // "number too large to fit in target type"
        NegativeOverflow,  // "number too small to fit in target type"
        OutOfRange,        // "timestamp was not in range"
        InvalidComponent,  // "The {component} component cannot be formatted into the requested format."
    };
    Kind kind = Kind::Empty;
    std::string_view component;  // InvalidComponent: "year", "offset_hour" or "offset_second"

    std::string display_text() const;
    bool operator==(const TimestampError&) const = default;
};

// A signed 64-bit decimal integer: an optional "+" or "-", then digits only.
Result<std::int64_t, TimestampError> parse_decimal_i64(std::string_view text);

// The instant shifted by `offset_seconds` in RFC 3339 form with whole
// seconds: 2023-11-14T22:13:20Z for a zero offset, else the offset as
// +HH:MM or -HH:MM. Years outside 0000-9999 fail with the year component;
// an offset of 24 hours or more with offset_hour, one with seconds with
// offset_second.
Result<std::string, TimestampError> format_rfc3339(std::int64_t unix_seconds, std::int64_t offset_seconds);

struct TimestampTexts {
    std::string local;
    std::string utc;
};

// The utilities page's conversion: `input` trimmed of Unicode white space is
// read as an integer (milliseconds from kMillisecondInputs in magnitude on,
// truncated to seconds), checked against the date range, and written in UTC
// and then with the local offset.
Result<TimestampTexts, TimestampError> convert_timestamp(std::string_view input, std::int64_t local_offset_seconds);

}  // namespace tl::app
