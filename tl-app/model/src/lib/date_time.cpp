/*
 * Converts Unix seconds into a civil date and time, parses signed decimal integers, and writes RFC
 * 3339 text. convert_timestamp joins these steps: it trims and parses the input, reads large
 * values as milliseconds, checks the range, and formats the instant twice, once in UTC and once at
 * the local offset. Every failure is a TimestampError holding a kind and, for formatting, the name
 * of the component; display_text turns it into a message.
 */
#include "tl/app/lib/date_time.hpp"

#include <fmt/format.h>

#include "tl/base/unicode.hpp"

namespace tl::app {

namespace {

constexpr std::int64_t kSecondsPerDay = 86'400;

// Rounds the quotient toward negative infinity, while C++ division rounds toward zero. Example:
// floor_div(-1, 86400) gives q = 0 with a nonzero remainder and differing signs, so the result is
// -1. b must not be zero.
std::int64_t floor_div(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

TimestampError error_of(TimestampError::Kind kind, std::string_view component = {}) {
    return TimestampError{kind, component};
}

}  // namespace

CivilDateTime civil_from_unix(std::int64_t unix_seconds) {
    // Floor division keeps second_of_day in [0, 86399] for negative input too: -1 gives days = -1
    // and second_of_day = -1 + 86400 = 86399, which is 23:59:59 on the day before the epoch.
    const std::int64_t days = floor_div(unix_seconds, kSecondsPerDay);
    const std::int64_t second_of_day = unix_seconds - days * kSecondsPerDay;
    // Days since 0000-03-01 split into 400-year eras, so that the leap day
    // ends each year of the computation.
    const std::int64_t z = days + 719'468;
    // Each era holds 146097 days (400 years), and floor_div keeps day_of_era in [0, 146096] even
    // for days before year 0.
    const std::int64_t era = floor_div(z, 146'097);
    const std::int64_t day_of_era = z - era * 146'097;
    // Worked example for unix 0: z = 719468, era = 4, day_of_era = 135080, year_of_era = (135080 -
    // 92 + 3 - 0) / 365 = 369, day_of_year = 306, month_index = 10, so the day is 1, the month is
    // 1 and the year is 369 + 1600 + 1 = 1970.
    const std::int64_t year_of_era =
        (day_of_era - day_of_era / 1460 + day_of_era / 36'524 - day_of_era / 146'096) / 365;
    const std::int64_t day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    const std::int64_t month_index = (5 * day_of_year + 2) / 153;  // 0 is March
    CivilDateTime out;
    out.day = static_cast<int>(day_of_year - (153 * month_index + 2) / 5 + 1);
    out.month = static_cast<int>(month_index < 10 ? month_index + 3 : month_index - 9);
    // The computed year begins in March, so January and February belong to the following civil
    // year and get the extra 1.
    out.year = year_of_era + era * 400 + (out.month <= 2 ? 1 : 0);
    out.hour = static_cast<int>(second_of_day / 3600);
    out.minute = static_cast<int>(second_of_day / 60 % 60);
    out.second = static_cast<int>(second_of_day % 60);
    return out;
}

// Each kind has a fixed message, and only InvalidComponent adds the stored component name; a kind
// value outside the switch yields an empty string.
std::string TimestampError::display_text() const {
    switch (kind) {
        case Kind::Empty: return "cannot parse integer from empty string";
        case Kind::InvalidDigit: return "invalid digit found in string";
        case Kind::PositiveOverflow: return "number too large to fit in target type";
        case Kind::NegativeOverflow: return "number too small to fit in target type";
        case Kind::OutOfRange: return "timestamp was not in range";
        case Kind::InvalidComponent:
            return fmt::format("The {} component cannot be formatted into the requested format.", component);
    }
    return {};
}

// Takes at most one leading sign, and a lone "+" or "-" counts as InvalidDigit. Whitespace is not
// skipped, so callers trim first. Negative numbers are built by subtracting digits, so
// "-9223372036854775808" parses even though its magnitude does not fit as a positive value.
Result<std::int64_t, TimestampError> parse_decimal_i64(std::string_view text) {
    if (text.empty()) return fail(error_of(TimestampError::Kind::Empty));
    const bool negative = text.front() == '-';
    std::string_view digits = text;
    if (text.front() == '+' || text.front() == '-') digits.remove_prefix(1);
    if (digits.empty()) return fail(error_of(TimestampError::Kind::InvalidDigit));
    // Digits are taken left to right, so an overflow is reported even when
    // a bad character follows it.
    std::int64_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return fail(error_of(TimestampError::Kind::InvalidDigit));
        const int digit = c - '0';
        // The value is multiplied by 10 before each digit is added, and the sign of the input
        // chooses which overflow kind is reported.
        if (__builtin_mul_overflow(value, 10, &value)) {
            return fail(
                error_of(negative ? TimestampError::Kind::NegativeOverflow : TimestampError::Kind::PositiveOverflow));
        }
        const bool overflow =
            negative ? __builtin_sub_overflow(value, digit, &value) : __builtin_add_overflow(value, digit, &value);
        if (overflow) {
            return fail(
                error_of(negative ? TimestampError::Kind::NegativeOverflow : TimestampError::Kind::PositiveOverflow));
        }
    }
    return value;
}

Result<std::string, TimestampError> format_rfc3339(std::int64_t unix_seconds, std::int64_t offset_seconds) {
    const CivilDateTime t = civil_from_unix(unix_seconds + offset_seconds);
    // The year is checked after the offset is applied, so the four-digit field never has to hold a
    // fifth digit or a minus sign.
    if (t.year < 0 || t.year > 9999) return fail(error_of(TimestampError::Kind::InvalidComponent, "year"));
    const std::int64_t magnitude = offset_seconds < 0 ? -offset_seconds : offset_seconds;
    // RFC 3339 offsets carry only hours and minutes. Example: -19800 gives a magnitude of 19800,
    // which is 5 hours and 30 minutes, written "-05:30"; 19830 fails on its 30 extra seconds.
    if (magnitude / 3600 > 23) return fail(error_of(TimestampError::Kind::InvalidComponent, "offset_hour"));
    if (magnitude % 60 != 0) return fail(error_of(TimestampError::Kind::InvalidComponent, "offset_second"));
    std::string text =
        fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", t.year, t.month, t.day, t.hour, t.minute, t.second);
    if (offset_seconds == 0) {
        text += 'Z';
    } else {
        text += fmt::format("{}{:02}:{:02}", offset_seconds < 0 ? '-' : '+', magnitude / 3600, magnitude / 60 % 60);
    }
    return text;
}

// A value whose magnitude reaches kMillisecondInputs is divided by 1000, truncating toward zero,
// before the range check. UTC is formatted first, and the first failure is returned. The result
// lists the local text before the UTC text.
Result<TimestampTexts, TimestampError> convert_timestamp(std::string_view input, std::int64_t local_offset_seconds) {
    auto value = parse_decimal_i64(unicode::trim_unicode_space(input));
    if (!value) return fail(value.error());
    std::int64_t seconds = *value;
    if (seconds >= kMillisecondInputs || seconds <= -kMillisecondInputs) seconds /= 1000;
    if (seconds < kEarliestUnixSeconds || seconds > kLatestUnixSeconds) {
        return fail(error_of(TimestampError::Kind::OutOfRange));
    }
    auto utc = format_rfc3339(seconds, 0);
    if (!utc) return fail(utc.error());
    auto local = format_rfc3339(seconds, local_offset_seconds);
    if (!local) return fail(local.error());
    return TimestampTexts{std::move(*local), std::move(*utc)};
}

}  // namespace tl::app
