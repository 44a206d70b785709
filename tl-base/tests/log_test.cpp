/*
 * Tests the log filter parser and Filter::threshold on directive lists, the rejection of malformed
 * filters, and the layout of formatted lines with and without colour.
 */
#include <gtest/gtest.h>

#include "tl/base/log.hpp"

using tl::log::Level;
using tl::log::parse_filter;

TEST(LogFilter, DirectivesAndLongestPrefix) {
    struct Case {
        const char* filter;
        const char* target;
        Level expected;
    };
    // Each case is parsed and then asked for one target's threshold. "tl_app::jobs" alone gives
    // Off for "tl_app" because a list of targets only gets an Off default.
    const Case cases[] = {
        {"info", "tl_app", Level::Info},
        {"warn,tl_platform=debug", "tl_platform::history", Level::Debug},
        {"warn,tl_platform=debug", "tl_app::jobs", Level::Warn},
        {"tl_platform=error,tl_platform::history=debug", "tl_platform::history", Level::Debug},
        {"tl_platform=error,tl_platform::history=debug", "tl_platform::config", Level::Error},
        {"tl_app::jobs", "tl_app::jobs", Level::Debug},
        {"tl_app::jobs", "tl_app", Level::Off},
        // A prefix must end at a module boundary.
        {"info,tl_app=error", "tl_application", Level::Info},
        {"WARN", "x", Level::Warn},
    };
    for (const Case& c : cases) {
        auto filter = parse_filter(c.filter);
        ASSERT_TRUE(filter) << c.filter;
        EXPECT_EQ(filter->threshold(c.target), c.expected) << c.filter << " / " << c.target;
    }
}

TEST(LogFilter, MalformedFiltersAreRejected) {
    // "" and ",," hold no directive, "tl_app=loud" has no valid level, "=info" has no target, and
    // "a b" is neither a level nor a target name.
    for (const char* bad : {"", "tl_app=loud", "=info", "a b", ",,"}) {
        EXPECT_FALSE(parse_filter(bad)) << bad;
    }
}

TEST(LogLine, PlainAndColoured) {
    std::string plain = tl::log::format_line(Level::Warn, "tl_platform::config", "读取设置失败",
                                             {{"error", "x"}, {"path", "/p"}}, false);
    // The leading space comes from right-aligning WARN to five columns after the timestamp; fields
    // follow the message as name=value pairs.
    EXPECT_NE(plain.find(" WARN tl_platform::config: 读取设置失败 error=x path=/p"), std::string::npos);
    EXPECT_EQ(plain.find('\x1b'), std::string::npos);
    std::string colored = tl::log::format_line(Level::Warn, "t", "m", {}, true);
    EXPECT_NE(colored.find('\x1b'), std::string::npos);
}
