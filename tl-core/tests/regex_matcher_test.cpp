// Anchored matches at chosen places: which rule (group) matched and how far,
// text seen as bytes or as UTF-8, and the bound on one attempt.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tl/core/regex.hpp"
#include "tl/core/regex_matcher.hpp"

namespace tl::core {
namespace {

Regex compiled(std::string_view pattern, bool bytes = true) {
    auto regex = Regex::compile(pattern, {.syntax = RegexSyntax::Ruby, .bytes = bytes});
    EXPECT_TRUE(regex) << pattern;
    return std::move(*regex);
}

TEST(RegexMatcher, NamesTheRuleThatMatchesExactlyThere) {
    const Regex rules = compiled(R"(([a-z]++)|(\d++)|("[^"]*+")|((?<=x)y(?=z)))");
    struct Case {
        std::string text;
        std::size_t at;
        std::optional<std::size_t> length;  // nothing: no match starts there
        int group;
    };
    // clang-format off
    const Case cases[] = {
        {"ab12 \"q\"", 0, 2, 1}, {"ab12 \"q\"", 1, 1, 1}, {"ab12 \"q\"", 2, 2, 2},
        {"ab12 \"q\"", 4, std::nullopt, 0},   // a blank: the matcher does not search on
        {"ab12 \"q\"", 5, 3, 3}, {"ab12 \"q\"", 8, std::nullopt, 0}, {"ab12 \"q\"", 9, std::nullopt, 0},
        {"xyz", 1, 2, 1},                     // the first rule wins where two match
        {"XYz", 1, std::nullopt, 0},
    };
    // clang-format on
    RegexMatcher matcher(rules);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " at " + std::to_string(c.at));
        const std::optional<RegexMatchAt> found = matcher.match_at(c.text, c.at);
        ASSERT_EQ(found.has_value(), c.length.has_value());
        if (!found) continue;
        EXPECT_EQ(found->length, *c.length);
        EXPECT_EQ(found->group, c.group);
    }
    // Look-around sees the text on both sides of the place.
    const Regex look = compiled(R"((a)|((?<=x)y(?=z)))");
    RegexMatcher looking(look);
    EXPECT_EQ(looking.match_at("xyz", 1)->group, 2);
    EXPECT_FALSE(looking.match_at("xyq", 1));
}

TEST(RegexMatcher, BytesOrCharacters) {
    // "é" then a quote; malformed UTF-8 (a lead byte before the quote) too.
    const std::string text = "\xC3\xA9\"\xE4\"";
    const Regex as_bytes = compiled("(.)", true);
    const Regex as_utf8 = compiled("(.)", false);
    RegexMatcher bytes(as_bytes);
    RegexMatcher utf8(as_utf8);
    EXPECT_EQ(bytes.match_at(text, 0)->length, 1u);
    EXPECT_EQ(utf8.match_at(text, 0)->length, 2u);
    // As bytes, a string rule stops at every quote whatever came before it.
    const Regex strings = compiled(R"(([^"]++))", true);
    RegexMatcher quotes(strings);
    EXPECT_EQ(quotes.match_at(text, 3)->length, 1u);
}

TEST(RegexMatcher, OneAttemptIsBounded) {
    const Regex nested = compiled("((a*)*b)");
    const std::string as = std::string(40, 'a');
    RegexLimits tight;
    tight.retries_per_position = 10'000;
    RegexMatcher bounded(nested, tight);
    EXPECT_FALSE(bounded.match_at(as, 0));  // ends at the bound, not after 2^40 steps
    EXPECT_EQ(bounded.match_at("aab", 0)->length, 3u);
    const Regex literal = Regex::literal("a", false);
    EXPECT_FALSE(RegexMatcher(literal).match_at("a", 0));  // a literal has no engine
}

}  // namespace
}  // namespace tl::core
