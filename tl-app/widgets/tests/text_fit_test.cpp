// A one-line text fitted to a width: whole, or cut with "…" at its end or
// in its middle on character boundaries.
#include <gtest/gtest.h>

#include <string>

#include "widgets/layout.hpp"
#include "widgets/tests/headless.hpp"
#include "widgets/text_fit.hpp"

namespace tl::app::widgets {
namespace {

using testing::Headless;

TEST(FitText, WholeWhenItFitsElseCutAtTheEndOrInTheMiddle) {
    Headless headless;
    headless.frame([] {
        // The default font: 7 points per character, "…" drawn as its fallback (7).
        struct Case {
            std::string text;
            float width;
            TextCut cut;
            std::string fitted;
        };
        const Case cases[] = {
            {"abcdefghij", 70.0f, TextCut::End, "abcdefghij"},
            {"abcdefghij", 49.0f, TextCut::End, "abcdef\xE2\x80\xA6"},
            {"abcdefghij", 49.0f, TextCut::Middle, "abc\xE2\x80\xA6hij"},
            {"abcdefghij", 50.0f, TextCut::Middle, "abc\xE2\x80\xA6hij"},
            {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 21.0f, TextCut::End, "\xC3\xA9\xC3\xA9\xE2\x80\xA6"},
            {"abc", 3.0f, TextCut::Middle, "\xE2\x80\xA6"},
            // No blank beside the "…".
            {"abc   defghij", 49.0f, TextCut::End, "abc\xE2\x80\xA6"},
            {"abcdefgh  ij", 56.0f, TextCut::Middle, "abc\xE2\x80\xA6ij"},
        };
        for (const Case& c : cases)
            EXPECT_EQ(fit_text(c.text, c.width, c.cut), c.fitted) << c.text << " in " << c.width;
    });
}

// A heading of 200 points beside controls of 500 (a field of 360 among
// them that may give 200), 8 apart.
TEST(HeadingRow, TheFieldNarrowsFirstThenTheControlsGoUnderTheHeading) {
    struct Case {
        const char* what;
        float room;
        bool below;
        float cut;
    };
    // clang-format off
    const Case cases[] = {
        {"all fit", 708, false, 0},
        {"the field narrows", 650, false, 58},
        {"to its least", 508, false, 200},
        {"past that: a row of their own, the field whole", 507, true, 0},
        {"a row too narrow even alone: the field narrows there", 450, true, 50},
        {"and never below its least", 100, true, 200},
    };
    // clang-format on
    for (const Case& c : cases) {
        const HeadingRowFit fit = fit_heading_row(200, 500, 200, c.room, 8);
        EXPECT_EQ(fit.controls_below, c.below) << c.what;
        EXPECT_FLOAT_EQ(fit.field_cut, c.cut) << c.what;
    }
    // Without a field the controls go under the heading at once.
    EXPECT_TRUE(fit_heading_row(200, 500, 0, 700, 8).controls_below);
    EXPECT_FALSE(fit_heading_row(200, 500, 0, 708, 8).controls_below);
}

}  // namespace
}  // namespace tl::app::widgets
