// A one-line text fitted to a width: whole, or cut with "…" at its end or
// in its middle on character boundaries.
#include <gtest/gtest.h>

#include <string>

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

}  // namespace
}  // namespace tl::app::widgets
