#include "tl/core/regex.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace tl::core {
namespace {

using namespace std::chrono_literals;
using Ranges = std::vector<std::pair<std::size_t, std::size_t>>;

Regex compiled(std::string_view pattern, RegexOptions options = {}) {
    auto regex = Regex::compile(pattern, options);
    EXPECT_TRUE(regex) << pattern;
    return std::move(regex).value();
}

// Every match of a whole search, resumed after each pause.
Ranges all_matches(const Regex& regex, std::string_view text, std::chrono::nanoseconds pause_after,
                   RegexStatus* last = nullptr, RegexLimits limits = {}) {
    Ranges out;
    RegexSearch search(regex, text, 0, limits);
    for (;;) {
        RegexStep step = search.next(pause_after);
        if (step.status == RegexStatus::Paused) continue;
        if (step.status != RegexStatus::Found) {
            if (last) *last = step.status;
            return out;
        }
        out.emplace_back(step.begin, step.end);
    }
}

TEST(RegexRepeatProduct, ReadsCountedRepeatsAndNothingElse) {
    const std::pair<std::string_view, std::uint64_t> cases[] = {
        {"abc", 1},
        {"a{10}", 10},
        {"a{3,}", 3},
        {"a{,5}", 5},
        {"a{2,7}?", 7},
        {"a{2}{3}", 6},
        {"(?:a{10}){10}", 100},
        {"((a{10}|b){10}c){10}", 1000},
        {"a{10}b{20}", 20},
        {R"(\{1000\})", 1},
        {"[{1000}]", 1},
        {"[]{1000}]", 1},
        {"[[:alpha:]{1000}]", 1},
        {R"(\x{1000}\p{Han}\k{x})", 1},
        {R"(\p{L}{3})", 3},
        {"(?#{9999})a", 1},
        {R"(\Q{5000}\E)", 1},
        {"{", 1},
        {"a{1,2", 1},
        {"a{}", 1},
        {"a{99999999999999999999}", std::uint64_t{1} << 32},
        {"(((a{70000}){70000}){70000})", std::uint64_t{1} << 32},
    };
    for (const auto& [pattern, product] : cases) EXPECT_EQ(regex_repeat_product(pattern), product) << pattern;
}

TEST(RegexCompile, RefusesWhatTheEngineCannotBoundOrRead) {
    auto invalid = Regex::compile("(a", {});
    ASSERT_FALSE(invalid);
    EXPECT_EQ(invalid.error().kind, RegexErrorKind::Invalid);
    EXPECT_FALSE(invalid.error().message.empty());

    auto repeated = Regex::compile("a{10000}b", {});
    ASSERT_FALSE(repeated);
    EXPECT_EQ(repeated.error().kind, RegexErrorKind::TooComplex);
    EXPECT_TRUE(Regex::compile("(?:a{10}){100}", {}));

    // The program's own patterns use Oniguruma's syntax; "(?<n>" is Perl's only.
    EXPECT_TRUE(Regex::compile(R"(\A(?:\x{61})\z)", {RegexSyntax::Ruby}));
}

TEST(RegexSearchTest, FindsMatchesLeftmostWithoutOverlapAndStepsPastEmptyOnes) {
    struct Case {
        std::string_view pattern;
        std::string_view text;
        RegexOptions options;
        Ranges matches;
    };
    const Case cases[] = {
        {"a*", "baac", {}, {{0, 0}, {1, 3}, {3, 3}, {4, 4}}},
        {"aa", "aaaaa", {}, {{0, 2}, {2, 4}}},
        {"ab", "xAbyab", {}, {{4, 6}}},
        {"ab", "xAbyab", {RegexSyntax::Perl, true}, {{1, 3}, {4, 6}}},
        {"中", "a中b中", {}, {{1, 4}, {5, 8}}},
        {"", "中x", {}, {{0, 0}, {3, 3}, {4, 4}}},
        {R"(\z)", "abc", {}, {{3, 3}}},
        {"x", "", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        Regex regex = compiled(c.pattern, c.options);
        RegexStatus last = RegexStatus::Found;
        EXPECT_EQ(all_matches(regex, c.text, std::chrono::nanoseconds::max(), &last), c.matches);
        EXPECT_EQ(last, RegexStatus::NotFound);
    }
}

TEST(RegexSearchTest, PausingChangesNothingButWhenTheAnswerComes) {
    // Multi-byte characters on every slice boundary, matches across them.
    std::string text;
    for (int i = 0; i < 40000; ++i) text += i % 7 == 0 ? "中12x" : "中a";
    Regex regex = compiled(R"(\d{2}x|中a中)");
    // Tens of thousands of calls: on a loaded machine (or under the
    // sanitizers) their time may pass the default work limit, which is not
    // what this looks at.
    RegexLimits patient;
    patient.max_work = std::chrono::minutes(1);
    RegexStatus last = RegexStatus::Found;
    const Ranges whole = all_matches(regex, text, std::chrono::nanoseconds::max(), &last, patient);
    EXPECT_EQ(last, RegexStatus::NotFound);
    ASSERT_GT(whole.size(), 10000u);
    EXPECT_EQ(all_matches(regex, text, 1ns, &last, patient), whole);
    EXPECT_EQ(last, RegexStatus::NotFound);

    // A call without time still takes a few attempts, then hands back.
    const std::string far = std::string(100'000, 'b') + "12x";
    Regex attempted = compiled(R"(b{3}[!x]|\d{2}x)");
    RegexSearch search(attempted, far);
    RegexStep step = search.next(0ns);
    EXPECT_EQ(step.status, RegexStatus::Paused);
    EXPECT_GT(search.position(), 0u);
    while (step.status == RegexStatus::Paused) step = search.next(0ns);
    EXPECT_EQ(step.status, RegexStatus::Found);
    EXPECT_EQ(step.begin, 100'000u);
}

TEST(RegexSearchTest, LimitsEndTheSearchWithTheEngineMessage) {
    // A counted repeat is work without backtracking: only the running time
    // stops it.
    const std::string as(200'000, 'a');
    Regex repeat = compiled("a{1000}b");
    RegexLimits quick;
    quick.max_work = 20ms;
    RegexStep step = RegexSearch(repeat, as, 0, quick).next();
    EXPECT_EQ(step.status, RegexStatus::Limit);
    EXPECT_EQ(step.message, "search work limit exceeded");

    // Backtracking without end at the first position.
    Regex backtracking = compiled(R"((?:\w|w)+!)");
    step = regex_find(backtracking, std::string(200, 'w') + " !");
    EXPECT_EQ(step.status, RegexStatus::Limit);
    EXPECT_NE(step.message.find("retry-limit-in-match"), std::string::npos) << step.message;

    // A greedy loop needs a stack entry per character.
    const std::string line(2'000'000, 'q');
    Regex any = compiled(".*");
    step = regex_find(any, line);
    EXPECT_EQ(step.status, RegexStatus::Limit);
    EXPECT_NE(step.message.find("stack"), std::string::npos) << step.message;
    RegexLimits deep;
    deep.stack_entries = 3'000'000;
    step = regex_find(any, line, 0, deep);
    EXPECT_EQ(step.status, RegexStatus::Found);
    EXPECT_EQ(step.end, line.size());

    // After a limit the search stays ended.
    RegexSearch ended(any, line);
    EXPECT_EQ(ended.next().status, RegexStatus::Limit);
    EXPECT_EQ(ended.next().status, RegexStatus::Limit);
}

TEST(RegexSearchTest, BacktrackingIsBoundedPerStartPositionNotPerSearch) {
    // Each start position backtracks over its word: millions of steps over
    // the whole text, a few hundred at each position.
    std::string text;
    for (int i = 0; i < 300; ++i) text += std::string(100, 'w') + (i % 100 == 99 ? "!" : " ");
    Regex regex = compiled(R"(\w+!|\w+\d)");
    RegexStatus last = RegexStatus::Found;
    const Ranges matches = all_matches(regex, text, std::chrono::nanoseconds::max(), &last);
    EXPECT_EQ(last, RegexStatus::NotFound);
    EXPECT_EQ(matches, (Ranges{{9999, 10100}, {20099, 20200}, {30199, 30300}}));
}

}  // namespace
}  // namespace tl::core
