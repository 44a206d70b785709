// Calendar dates of Unix times, the utilities page's timestamp conversion
// with its messages, and the operating system's time zone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <limits>
#include <string>

#include "tl/app/lib/date_time.hpp"
#include "tl/app/lib/system_time.hpp"

namespace tl::app {
namespace {

// Negative seconds count back from the epoch, so -1 falls in the last second of 1969. Year 0
// exists and is followed backward by year -1, and the valid span runs from -9999-01-01 to
// 9999-12-31 23:59:59.
TEST(CivilDate, FromUnixSeconds) {
    const struct {
        std::int64_t seconds;
        CivilDateTime date;
    } cases[] = {
        {0, {1970, 1, 1, 0, 0, 0}},
        {-1, {1969, 12, 31, 23, 59, 59}},
        {1'700'000'000, {2023, 11, 14, 22, 13, 20}},
        {951'782'400, {2000, 2, 29, 0, 0, 0}},
        {kLatestUnixSeconds, {9999, 12, 31, 23, 59, 59}},
        {kEarliestUnixSeconds, {-9999, 1, 1, 0, 0, 0}},
        {-62'167'219'200, {0, 1, 1, 0, 0, 0}},
        {-62'167'219'201, {-1, 12, 31, 23, 59, 59}},
        {-62'311'388'100, {-5, 6, 7, 9, 5, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(civil_from_unix(c.seconds), c.date) << c.seconds;
}

// One leading sign is allowed, followed only by ASCII digits, so "+-1", "0x10" and non-ASCII
// digits fail. Leading zeros are fine.
TEST(Timestamp, IntegerMessages) {
    using Kind = TimestampError::Kind;
    const struct {
        std::string_view text;
        Kind kind;
        std::string_view message;
    } failures[] = {
        {"", Kind::Empty, "cannot parse integer from empty string"},
        {"+", Kind::InvalidDigit, "invalid digit found in string"},
        {"-", Kind::InvalidDigit, "invalid digit found in string"},
        {"1.5", Kind::InvalidDigit, "invalid digit found in string"},
        {"+-1", Kind::InvalidDigit, "invalid digit found in string"},
        {"0x10", Kind::InvalidDigit, "invalid digit found in string"},
        {"\xD9\xA3", Kind::InvalidDigit, "invalid digit found in string"},  // an Arabic-Indic digit
        {"9223372036854775808", Kind::PositiveOverflow, "number too large to fit in target type"},
        {"99999999999999999999x", Kind::PositiveOverflow, "number too large to fit in target type"},
        {"-9223372036854775809", Kind::NegativeOverflow, "number too small to fit in target type"},
    };
    // "99999999999999999999x" reports overflow, not an invalid digit: the overflow is found before
    // the parser reaches the x.
    for (const auto& c : failures) {
        auto value = parse_decimal_i64(c.text);
        ASSERT_FALSE(value) << c.text;
        EXPECT_EQ(value.error().kind, c.kind) << c.text;
        EXPECT_EQ(value.error().display_text(), c.message);
    }
    const struct {
        std::string_view text;
        std::int64_t value;
    } values[] = {
        {"+42", 42},
        {"-42", -42},
        {"007", 7},
        {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
        {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
    };
    for (const auto& c : values) {
        auto value = parse_decimal_i64(c.text);
        ASSERT_TRUE(value) << c.text;
        EXPECT_EQ(*value, c.value);
    }
}

// Surrounding whitespace is trimmed first. Values of magnitude 100000000000 or more are read as
// milliseconds and truncated to seconds; smaller ones are seconds. The offset is in seconds east
// of UTC. An offset of 0 writes the local text with Z, and other offsets write a ±hh:mm suffix.
TEST(Timestamp, ConvertsSecondsAndMilliseconds) {
    constexpr std::int64_t kHour = 3600;
    const struct {
        std::string_view input;
        std::int64_t offset;
        std::string_view local, utc;
    } cases[] = {
        {"1700000000", 0, "2023-11-14T22:13:20Z", "2023-11-14T22:13:20Z"},
        {"1700000000000", 0, "2023-11-14T22:13:20Z", "2023-11-14T22:13:20Z"},
        {" +1700000000\n", 0, "2023-11-14T22:13:20Z", "2023-11-14T22:13:20Z"},
        {"1700000000999", 0, "2023-11-14T22:13:20Z", "2023-11-14T22:13:20Z"},  // truncated
        {"0", 8 * kHour, "1970-01-01T08:00:00+08:00", "1970-01-01T00:00:00Z"},
        {"0", -19'800, "1969-12-31T18:30:00-05:30", "1970-01-01T00:00:00Z"},
        {"0", 23 * kHour + 59 * 60, "1970-01-01T23:59:00+23:59", "1970-01-01T00:00:00Z"},
        {"99999999999", 0, "5138-11-16T09:46:39Z", "5138-11-16T09:46:39Z"},   // still seconds
        {"100000000000", 0, "1973-03-03T09:46:40Z", "1973-03-03T09:46:40Z"},  // milliseconds
        {"-100000000000", 0, "1966-10-31T14:13:20Z", "1966-10-31T14:13:20Z"},
        // Read as milliseconds by the rule above, so this is 1978.
        {"253402300800", 0, "1978-01-11T21:31:40Z", "1978-01-11T21:31:40Z"},
        {"253402300799000", 0, "9999-12-31T23:59:59Z", "9999-12-31T23:59:59Z"},
        {"-62167219200000", 0, "0000-01-01T00:00:00Z", "0000-01-01T00:00:00Z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        auto texts = convert_timestamp(c.input, c.offset);
        ASSERT_TRUE(texts) << texts.error().display_text();
        EXPECT_EQ(texts->local, c.local);
        EXPECT_EQ(texts->utc, c.utc);
    }
}

// The range is checked before any text is formatted. A time that is in range but whose year is
// outside 0 to 9999 fails on the year. The UTC text is formatted before the local one. An offset
// must be whole minutes and under 24 hours in size, so 3601 fails on its seconds and ±86400 fails
// on its hours.
TEST(Timestamp, FailuresNameTheirCause) {
    const std::string year = "The year component cannot be formatted into the requested format.";
    const struct {
        std::string_view input;
        std::int64_t offset;
        std::string message;
    } cases[] = {
        {"", 0, "cannot parse integer from empty string"},
        {"  ", 0, "cannot parse integer from empty string"},
        {"17e8", 0, "invalid digit found in string"},
        {"253402300800000", 0, "timestamp was not in range"},
        {"-377705116801000", 0, "timestamp was not in range"},
        {"-377705116800000", 0, year},    // -9999 is in range but has no RFC 3339 form
        {"-99999999999", 0, year},        // still seconds: the year -1199
        {"-62167219201000", 3600, year},  // the UTC text comes first
        {"253402300799000", 3600, year},  // the local time would be in the year 10000
        {"-62167219200000", -3600, year},
        {"0", 24 * 3600, "The offset_hour component cannot be formatted into the requested format."},
        {"0", -24 * 3600, "The offset_hour component cannot be formatted into the requested format."},
        {"0", 3601, "The offset_second component cannot be formatted into the requested format."},
        {"0", -86'399, "The offset_second component cannot be formatted into the requested format."},
    };
    for (const auto& c : cases) {
        auto texts = convert_timestamp(c.input, c.offset);
        ASSERT_FALSE(texts) << c.input;
        EXPECT_EQ(texts.error().display_text(), c.message) << c.input;
    }
}

// The real time zone, set through TZ for the duration of a test.
class LocalZone : public ::testing::Test {
protected:
    // Restores TZ as it was when the fixture was built, or removes it, and calls tzset so later
    // tests see the original zone.
    void TearDown() override {
        if (saved_) {
            ::setenv("TZ", saved_->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }
    // tzset makes the C library reread TZ, so the next offset lookup uses the new zone.
    void use(const char* zone) {
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    // The value is read when the fixture is constructed, before any use call changes TZ.
    std::optional<std::string> saved_ =
        std::getenv("TZ") ? std::optional<std::string>(std::getenv("TZ")) : std::nullopt;
    LocalSystemTime time;
};

TEST_F(LocalZone, OffsetOfTheGivenInstant) {
    // In POSIX TZ syntax the sign is inverted, so CST-8 is eight hours east of UTC and gives
    // +28800 seconds.
    use("CST-8");
    EXPECT_EQ(time.utc_offset_at(0), 8 * 3600);
    use("UTC0");
    EXPECT_EQ(time.utc_offset_at(kLatestUnixSeconds), 0);
    // Daylight saving time: the offset follows the instant, not the present.
    use("EST5EDT,M3.2.0,M11.1.0");
    EXPECT_EQ(time.utc_offset_at(1'704'067'200), -5 * 3600);  // 2024-01-01
    EXPECT_EQ(time.utc_offset_at(1'719'792'000), -4 * 3600);  // 2024-07-01
    EXPECT_EQ(time.utc_offset_at(kEarliestUnixSeconds), -5 * 3600);
}

// The clock's reading must fall between two std::time reads taken around it.
TEST_F(LocalZone, ClockReadsUnixSeconds) {
    const std::int64_t before = std::time(nullptr);
    const std::int64_t now = time.unix_seconds();
    EXPECT_GE(now, before);
    EXPECT_LE(now, std::time(nullptr));
}

}  // namespace
}  // namespace tl::app
