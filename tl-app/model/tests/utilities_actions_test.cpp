// The utilities page's buttons on the application's texts: results, inline
// failures, toasts, the clock and time zone they read, and silent copies.
#include <gtest/gtest.h>

#include "app_fakes.hpp"
#include "tl/app/pages/utilities_actions.hpp"

namespace tl::app {
namespace {

// The fixture starts the app before each test. Every action runs through `run`, which hands over
// the fixture's `time`, so tests set the clock and the offsets before each call.
class Utilities : public AppFixture {
protected:
    void SetUp() override { start(); }
    void run(UtilitiesAction action) { run_utilities_action(*app, action, time); }
    UtilitiesFields& fields() { return app->utilities; }

    FakeSystemTime time;
};

// URL encoding percent-encodes the space, the slash and each UTF-8 byte of the non-ASCII
// character, and decoding turns the result back into the input. Base64 works on the text's UTF-8
// bytes: three bytes give the four characters "5Lit", and decoding accepts them with surrounding
// whitespace.
TEST_F(Utilities, UrlAndBase64RoundTripsAndInlineFailures) {
    fields().url_input = "a b/\u4e2d";
    run(UtilitiesAction::EncodeUrl);
    EXPECT_EQ(fields().url_output, "a%20b%2F%E4%B8%AD");
    fields().url_input = fields().url_output;
    run(UtilitiesAction::DecodeUrl);
    EXPECT_EQ(fields().url_output, "a b/\u4e2d");

    fields().base64_input = "\u4e2d";
    run(UtilitiesAction::EncodeBase64);
    EXPECT_EQ(fields().base64_output, "5Lit");
    fields().base64_input = " 5Lit\n";
    run(UtilitiesAction::DecodeBase64);
    EXPECT_EQ(fields().base64_output, "\u4e2d");

    // Failures go into the output field; the input stays; no toast.
    fields().url_input = "%FF";
    run(UtilitiesAction::DecodeUrl);
    EXPECT_EQ(fields().url_output, app->texts.tr("desktop.utilities.failed",
                                                 {{"message", "invalid utf-8 sequence of 1 bytes from index 0"}}));
    EXPECT_EQ(fields().url_input, "%FF");
    // Two Base64 characters with no "==" after them are rejected for their padding. The template
    // reads "Operation failed: " in the loaded texts.
    fields().base64_input = "Zg";
    run(UtilitiesAction::DecodeBase64);
    EXPECT_EQ(fields().base64_output, "Operation failed: Invalid padding");
    EXPECT_EQ(fields().base64_input, "Zg");
    EXPECT_TRUE(app->toasts.empty());
}

TEST_F(Utilities, TimestampUsesTheOffsetOfTheCurrentInstant) {
    // The zone is UTC+08:00 now and UTC+09:00 at the converted instant: the
    // present one counts.
    time.now = 1'700'000'000;
    // Only the current instant gets +08:00; every other instant gets +09:00. Converting 0 shows
    // 08:00+08:00, so the offset is read at "now", not at the converted instant.
    time.offset_at = [](std::int64_t at) { return at == 1'700'000'000 ? 8 * 3600 : 9 * 3600; };
    fields().timestamp_input = "0";
    run(UtilitiesAction::ConvertTimestamp);
    EXPECT_EQ(fields().timestamp_output, "Local time: 1970-01-01T08:00:00+08:00\nUTC time: 1970-01-01T00:00:00Z");

    // No offset from the system: zero.
    time.offset_at = nullptr;
    time.offset = std::nullopt;
    fields().timestamp_input = "1700000000000";
    run(UtilitiesAction::ConvertTimestamp);
    EXPECT_EQ(fields().timestamp_output, "Local time: 2023-11-14T22:13:20Z\nUTC time: 2023-11-14T22:13:20Z");
    EXPECT_TRUE(app->toasts.empty());
}

// A valid conversion first fixes an output. Each bad input after it must leave the input and that
// output alone and add an error toast.
TEST_F(Utilities, TimestampFailuresAreToastsAndChangeNothing) {
    fields().timestamp_input = "0";
    run(UtilitiesAction::ConvertTimestamp);
    const std::string output = fields().timestamp_output;
    // The inputs are an empty text, a fraction, and a value rejected as out of range, as the last
    // toast shows.
    for (const char* input : {"", "12.5", "253402300800000"}) {
        fields().timestamp_input = input;
        run(UtilitiesAction::ConvertTimestamp);
        EXPECT_EQ(fields().timestamp_output, output);
        EXPECT_EQ(fields().timestamp_input, input);
        EXPECT_EQ(last_toast_kind(), ToastKind::Error);
    }
    EXPECT_EQ(last_toast(), "Operation failed: timestamp was not in range");
    // An offset of 86,400 seconds is 24 hours. The time formatter refuses that hour, and its
    // message is passed through as the toast.
    time.offset = 86'400;
    fields().timestamp_input = "0";
    run(UtilitiesAction::ConvertTimestamp);
    EXPECT_EQ(last_toast(),
              "Operation failed: The offset_hour component cannot be formatted into the requested format.");
    EXPECT_EQ(fields().timestamp_output, output);
}

// CurrentTime writes "now" as a decimal, negative values included, into the input only. The output
// keeps its earlier text.
TEST_F(Utilities, CurrentTimeFillsTheInputOnly) {
    fields().timestamp_output = "kept";
    for (std::int64_t now : {std::int64_t{1'700'000'123}, std::int64_t{-5}}) {
        time.now = now;
        run(UtilitiesAction::CurrentTime);
        EXPECT_EQ(fields().timestamp_input, std::to_string(now));
        EXPECT_EQ(fields().timestamp_output, "kept");
    }
}

// Each generation replaces the whole list with kUuidBatch new ids rather than appending to it.
TEST_F(Utilities, UuidsAreReplacedFiveAtATimeAndCopiedAsLines) {
    run(UtilitiesAction::GenerateUuids);
    ASSERT_EQ(fields().uuids.size(), kUuidBatch);
    const auto first = fields().uuids;
    run(UtilitiesAction::GenerateUuids);
    ASSERT_EQ(fields().uuids.size(), kUuidBatch);
    EXPECT_NE(fields().uuids, first);

    run(UtilitiesAction::CopyUuids);
    std::string joined;
    // The separator is added only before the second and later ids, matching how CopyUuids joins
    // the lines.
    for (const auto& uuid : fields().uuids) joined += (joined.empty() ? "" : "\n") + uuid;
    EXPECT_EQ(clipboard.copied, joined);
    EXPECT_EQ(joined.back(), fields().uuids.back().back());  // no line break at the end
}

// The copy actions never toast, not even when the clipboard refuses the text.
TEST_F(Utilities, CopiesAreSilent) {
    fields().url_output = "url";
    fields().base64_output = "b64";
    run(UtilitiesAction::CopyUrl);
    EXPECT_EQ(clipboard.copied, "url");
    run(UtilitiesAction::CopyBase64);
    EXPECT_EQ(clipboard.copied, "b64");
    clipboard.failure = "no clipboard";
    run(UtilitiesAction::CopyUrl);
    EXPECT_TRUE(app->toasts.empty());
}

}  // namespace
}  // namespace tl::app
