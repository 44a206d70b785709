#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "tl/core/regex.hpp"

namespace tl::core {
namespace {

using namespace std::chrono_literals;
using Ranges = std::vector<std::pair<std::size_t, std::size_t>>;

Regex compiled(std::string_view pattern, RegexOptions options = {}) {
    auto regex = Regex::compile(pattern, options);
    EXPECT_TRUE(regex) << pattern;
    return std::move(regex).value();
}

// Every match of a whole search.
Ranges all_matches(const Regex& regex, std::string_view text, RegexStatus* last = nullptr, RegexLimits limits = {}) {
    Ranges out;
    RegexSearch search(regex, text, 0, limits);
    for (;;) {
        RegexStep step = search.next();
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
        {"a{,5}", 1},  // no lower bound: not a repeat in the Perl syntax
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
        // Brackets as the engine reads them: "[:" opens a POSIX bracket
        // only with a name it knows, and a class does not nest.
        {"[[:x]](?:a{1000}){1000}(?#:])", 1'000'000},
        {"[[:^digit:]{10}]", 1},
        {"[a[b]{1000}", 1000},
        {"(?x) (?:a{100} # {x\n) {100}", 10'000},
        {"(?#a\\){9})b{3}", 3},
        {"(?<n>a{10}){10}\\k<n>{10}", 100},
    };
    for (const auto& [pattern, product] : cases) EXPECT_EQ(regex_repeat_product(pattern), product) << pattern;
}

TEST(RegexRepeatProduct, ReadsEveryArgumentAsTheEngineDoes) {
    // Each construct with an argument in braces or brackets, where the
    // engine ends it: an argument that does not start as the engine expects
    // is no argument ("\x{" without a hex digit is the letter and a brace),
    // and references and calls are no escapes inside a class.
    struct Case {
        std::string_view pattern;
        std::uint64_t product;
        RegexSyntax syntax = RegexSyntax::Perl;
    };
    const Case cases[] = {
        {R"([\x{](?:a{1000}){1000}[]])", 1'000'000},
        {R"(\x{(?:a{100}){100}})", 10'000},
        {R"(\x{ 41}(?:a{100}){100})", 10'000},
        {R"(\x{41 42}{100})", 100},
        {R"([\o{](?:a{100}){100}[}])", 10'000},
        {R"(\o{ 1}(?:a{100}){100})", 10'000},
        {R"([\k<](?:a{100}){100}[>])", 10'000},
        {R"([\g'](?:a{100}){100}['])", 10'000},
        {R"(\k<n>{100}(?<n>a))", 100},
        {R"([\p{L}](?:a{100}){100})", 10'000},
        {R"(\c\((?:a{100}){100})", 10'000},
        {R"(\N{100})", 100},
        {R"([\Q](?:a{100}){100}[\E])", 10'000},
        // A condition that is a pattern of its own.
        {"(?(a{100}{100})b|c)", 10'000},
        {"(?((?:a{100}){100})b)", 10'000},
        {"(?(1)(a{100}){100})", 10'000},
        // Only ASCII blanks but "\v" are passed over in the extended mode.
        {"(?x)(?:a{100})\f{100}", 10'000},
        {"(?x)(?:a{100})\v{100}", 100},
        // Syntaxes differ: no lower bound, and nested classes.
        {"a{,5}", 5, RegexSyntax::Ruby},
        {"[a[b]{1000}]", 1, RegexSyntax::Ruby},
        {R"(\Q{1000}\E)", 1000, RegexSyntax::Ruby},
    };
    for (const Case& c : cases) EXPECT_EQ(regex_repeat_product(c.pattern, c.syntax), c.product) << c.pattern;
}

TEST(RegexCompile, RefusesWhatTheEngineCannotBoundOrRead) {
    // A bracket expression whose escape the reader once ran on past: the
    // repeats inside were never counted.
    EXPECT_EQ(Regex::compile(R"([\x{](?:(?:a{1000}){1000}){1000}[]])", {}).error().kind, RegexErrorKind::TooComplex);
    EXPECT_EQ(Regex::compile("[[:x]](?:a{1000}){1000}(?#:])", {}).error().kind, RegexErrorKind::TooComplex);
    // Callouts are the program's own.
    EXPECT_EQ(Regex::compile("a(?{})", {}).error().kind, RegexErrorKind::Invalid);
    EXPECT_EQ(Regex::compile("(?(?{10})y|z)", {}).error().kind, RegexErrorKind::Invalid);
    EXPECT_TRUE(Regex::compile("[(?{]", {}));
    // The engine's own callouts count wherever they stand, a condition too.
    EXPECT_TRUE(Regex::compile("(?(*FAIL)y|z)", {}));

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
        // The anchors hold at the ends of the whole text only, unless the
        // pattern asks for lines.
        {"y$", "x\ny\n", {}, {}},
        {"$", "x\ny\n", {}, {{4, 4}}},
        {"y$", "x\ny", {}, {{2, 3}}},
        {"^y", "x\ny\n", {}, {}},
        {"^x", "x\ny\n", {}, {{0, 1}}},
        {"(?m)y$", "x\ny\n", {}, {{2, 3}}},
        {"[$]|\\$", "a$", {}, {{1, 2}}},
        // Groups, back references and calls, with the clock's callouts
        // among them, match as they always did.
        {"(?<w>a|b)\\k<w>", "abba", {}, {{1, 3}}},
        {"(?<d>\\d)-\\g<d>", "1-2 3-x", {}, {{0, 3}}},
        {"(?:)+x|(?:a|)+y", "xaay", {}, {{0, 1}, {1, 4}}},
        {"(?<=(a))b\\1", "aba", {}, {{1, 3}}},
        {"(?<p>\\((?:[^()]|\\g<p>)*\\))", "(a(b)c) (", {}, {{0, 7}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        Regex regex = compiled(c.pattern, c.options);
        RegexStatus last = RegexStatus::Found;
        EXPECT_EQ(all_matches(regex, c.text, &last), c.matches);
        EXPECT_EQ(last, RegexStatus::NotFound);
    }
}

TEST(RegexSearchTest, LongTextsAreSearchedToTheirEnd) {
    std::string text;
    while (text.size() < 3'000'000) text += text.size() % 7 == 0 ? "中12x" : "中a";
    Regex regex = compiled(R"(\d{2}x|中a中)");
    RegexLimits patient;
    patient.max_work = std::chrono::minutes(1);
    RegexStatus last = RegexStatus::Found;
    const Ranges whole = all_matches(regex, text, &last, patient);
    EXPECT_EQ(last, RegexStatus::NotFound);
    Ranges expected;
    for (std::size_t at = 0;;) {
        const std::size_t a = text.find("12x", at);
        const std::size_t b = text.find("中a中", at);
        if (a == std::string::npos && b == std::string::npos) break;
        const std::size_t begin = std::min(a, b);
        const std::size_t end = begin + (begin == a ? 3 : 7);
        expected.emplace_back(begin, end);
        at = end;
    }
    EXPECT_EQ(whole, expected);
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
    const Ranges matches = all_matches(regex, text, &last);
    EXPECT_EQ(last, RegexStatus::NotFound);
    EXPECT_EQ(matches, (Ranges{{9999, 10100}, {20099, 20200}, {30199, 30300}}));
}

TEST(RegexSearchTest, BoundsHoldInsideOneAttempt) {
    // Calls and look-behinds that succeed never backtrack: a hundred
    // thousand calls at every start position, ended by the count of calls.
    std::string pattern = R"((?s)(?<c>.{100})(?<x>(?<=\k<c>)))";
    std::string called = "x";
    for (char level : std::string("yzwvu")) {
        pattern += std::string("(?<") + level + ">";
        for (int i = 0; i < 10; ++i) pattern += "\\g<" + called + ">";
        pattern += ")";
        called = std::string(1, level);
    }
    pattern += "(?!)";
    const std::string xs = "[\"" + std::string(3000, 'x') + "\"]";
    // Patient times: on a loaded machine they would end it first.
    RegexLimits patient;
    patient.max_work = std::chrono::minutes(1);
    patient.max_attempt = std::chrono::minutes(1);
    RegexStep step = regex_find(compiled(pattern), xs, 0, patient);
    EXPECT_EQ(step.status, RegexStatus::Limit);
    EXPECT_NE(step.message.find("subexp-call"), std::string::npos) << step.message;

    // A look-ahead that runs to the end of the text at every step of a
    // loop: quadratic work in one attempt, without a single retry.
    RegexLimits brief;
    brief.max_attempt = 20ms;
    brief.stack_entries = 4'000'000;
    step = regex_find(compiled(R"((?:(?=(?s:.)*\z).)*!)"), std::string(200'000, 'a') + "!", 0, brief);
    EXPECT_EQ(step.status, RegexStatus::Limit);
    EXPECT_EQ(step.message, "search attempt time limit exceeded");

    // Greedy loops with captures: the stack's bound, not the text's size.
    step = regex_find(compiled("(?s:(.))*(?<=x)"), "[" + std::string(2'000'000, '0') + "]", 0, patient);
    EXPECT_EQ(step.status, RegexStatus::Limit);
    EXPECT_NE(step.message.find("stack"), std::string::npos) << step.message;
}

TEST(RegexSearchTest, TheThreadClockCountsTheSearchingThreadsTime) {
    // Counted repeats without backtracking: only a time ends them.
    const std::string as(400'000, 'a');
    Regex repeat = compiled("(?:a{1000}b|c)");
    RegexLimits thread;
    thread.clock = RegexClock::Thread;
    thread.max_work = 20ms;
    RegexSearch search(repeat, as, 0, thread);
    RegexStep step = search.next();
    EXPECT_EQ(step.status, RegexStatus::Limit);
    EXPECT_EQ(step.message, "search work limit exceeded");
    EXPECT_GE(search.work(), 20ms);

    // However much processor time is left, the time passing ends it too.
    thread.max_work = std::chrono::hours(1);
    thread.max_attempt = std::chrono::hours(1);
    thread.max_wall = 20ms;
    const auto started = std::chrono::steady_clock::now();
    step = regex_find(repeat, as + as + as, 0, thread);
    EXPECT_EQ(step.status, RegexStatus::Limit);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
}

TEST(RegexSearchTest, ACancelFlagEndsTheSearch) {
    std::atomic<bool> cancel = false;
    RegexLimits limits;
    limits.cancel = &cancel;
    const std::string text = std::string(100'000, 'a') + "b";
    Regex regex = compiled("a+b|c");
    Regex literal = Regex::literal("B", true);
    EXPECT_EQ(regex_find(regex, text, 0, limits).status, RegexStatus::Found);
    cancel = true;
    for (const Regex* r : {&regex, &literal}) {
        RegexSearch search(*r, text, 0, limits);
        EXPECT_EQ(search.next().status, RegexStatus::Cancelled);
        EXPECT_EQ(search.next().status, RegexStatus::Cancelled);
    }
}

TEST(RegexLiteral, MatchesAsTheEngineMatchesTheEscapedText) {
    struct Case {
        std::string_view literal;
        std::string_view text;
        bool ignore_case;
        Ranges matches;
    };
    const Case cases[] = {
        {"a.c", "abc a.c A.C", false, {{4, 7}}},
        {"a.c", "abc a.c A.C", true, {{4, 7}, {8, 11}}},
        {"aa", "aaaaa", true, {{0, 2}, {2, 4}}},
        {"abab", "ababab abab", true, {{0, 4}, {7, 11}}},
        {"\xC3\xA9t\xC3\xA9", "\xC3\x89T\xC3\x89 \xC3\xA9t\xC3\xA9", true, {{0, 5}, {6, 11}}},
        {"stra\xC3\x9F"
         "e",
         "STRASSE strasse",
         true,
         {{0, 7}, {8, 15}}},                                   // ß folds to ss
        {"ss", "\xC3\x9F s\xC3\x9F", true, {{0, 2}, {4, 6}}},  // whole characters only
        {"s", "\xC3\x9F", true, {}},
        {"k", "\xE2\x84\xAA K", true, {{0, 3}, {4, 5}}},  // the Kelvin sign
        {"\xE4\xB8\xAD", "a\xE4\xB8\xAD\xE4\xB8\xAD", true, {{1, 4}, {4, 7}}},
        {"x", "\xFFx\xC3", true, {{1, 2}}},  // bytes that are no character
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.literal);
        EXPECT_EQ(all_matches(Regex::literal(c.literal, c.ignore_case), c.text), c.matches);
    }

    // Literals longer than the stretch of text folded at a time, over
    // characters that fold to two: matches on whole characters only, across
    // the stretches.
    std::string sharp_s;
    for (int i = 0; i < 1'500'000; ++i) sharp_s += "\xC3\x9F";
    std::string ss;
    for (int i = 0; i < 700'000; ++i) ss += "SS";
    EXPECT_EQ(all_matches(Regex::literal(ss, true), sharp_s), (Ranges{{0, 1'400'000}, {1'400'000, 2'800'000}}));
    EXPECT_EQ(all_matches(Regex::literal("s" + ss, true), sharp_s), Ranges{});
    EXPECT_EQ(all_matches(Regex::literal(ss, true), "x" + sharp_s), (Ranges{{1, 1'400'001}, {1'400'001, 2'800'001}}));

    // Against the engine with the text escaped, over texts of letters with
    // and without accents in both cases: the same matches.
    auto escape = [](std::string_view literal) {
        std::string out;
        for (char ch : literal) {
            if (std::string_view("\\^$.|?*+()[]{}").find(ch) != std::string_view::npos) out += '\\';
            out += ch;
        }
        return out;
    };
    const std::string_view pieces[] = {"a",        "A",        "b", "B", ".", "\xC3\xA9", "\xC3\x89", "\xCF\x83",
                                       "\xCE\xA3", "\xCF\x82", " ", "s", "S", "\xC3\x9F", "k",        "\xE2\x84\xAA"};
    std::mt19937 random(7);
    auto piece_text = [&](std::size_t count) {
        std::string out;
        for (std::size_t i = 0; i < count; ++i) out += pieces[random() % std::size(pieces)];
        return out;
    };
    for (int round = 0; round < 400; ++round) {
        const std::string needle = piece_text(1 + random() % 6);
        const std::string text = piece_text(300);
        for (bool ignore_case : {false, true}) {
            SCOPED_TRACE(needle + " / " + text);
            EXPECT_EQ(all_matches(Regex::literal(needle, ignore_case), text),
                      all_matches(compiled(escape(needle), {RegexSyntax::Perl, ignore_case}), text));
        }
    }
}

}  // namespace
}  // namespace tl::core
