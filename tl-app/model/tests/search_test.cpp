// Search and replace: the engine's options, its work limits, the cached
// match list, stepping, the editor requests and the replacements.
#include <gtest/gtest.h>

#include "app_fakes.hpp"
#include "tl/app/regex_search.hpp"
#include "tl/app/search_actions.hpp"

namespace tl::app {
namespace {

std::vector<MatchRange> find(std::string_view text, std::string_view search, bool match_case, bool regex) {
    return find_matches(text, search, SearchOptions{match_case, regex}, MatchLimits{kMaxListedMatches, {}});
}

TEST(RegexSearch, OptionsOfTheEngine) {
    struct Case {
        std::string text, search;
        bool match_case, regex;
        std::vector<MatchRange> matches;
    };
    const Case cases[] = {
        {"Abc abc", "a", false, false, {{0, 1}, {4, 5}}},
        {"Abc abc", "a", true, false, {{4, 5}}},
        {"abc a.c", "a.c", false, false, {{4, 7}}},             // literal: the dot is a dot
        {"abc a.c", "a.c", false, true, {{0, 3}, {4, 7}}},
        {"f(x) (", "(", false, false, {{1, 2}, {5, 6}}},
        {"f(x) (", "(", false, true, {}},                       // does not compile
        {"a$1^b", "$1^", false, false, {{1, 4}}},
        {"b\na", "^a", false, true, {}},                        // anchors hold at the text's ends only
        {"a\nb", "a.b", false, true, {}},                       // the dot stops at a line feed
        {"\xC3\x89t\xC3\xA9", "\xC3\xA9", false, false, {{0, 2}, {3, 5}}},  // Unicode case folding
        {"aaa", "(?<x>a)\\k<x>", false, true, {{0, 2}}},        // named groups (Perl-NG)
        {"abc", "", false, false, {}},
        {"ab", "x*", false, true, {{0, 0}, {1, 1}, {2, 2}}},    // empty matches step one character on
        {"\xE4\xB8\xAD\xE6\x96\x87", "x*", false, true, {{0, 0}, {3, 3}, {6, 6}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " / " + c.search);
        EXPECT_EQ(find(c.text, c.search, c.match_case, c.regex), c.matches);
    }
    EXPECT_FALSE(search_pattern_compiles("(", {false, true}));
    EXPECT_TRUE(search_pattern_compiles("(", {false, false}));
}

TEST(RegexSearch, CatastrophicPatternEndsTheList) {
    // Exponential backtracking on a long run ends as "no further matches"
    // (the engine's limits), not as a hung call.
    std::string text = "aa!" + std::string(4'000'000, 'a') + "!";
    EXPECT_EQ(find(text, "(a+)+b", false, true), std::vector<MatchRange>{});
    EXPECT_EQ(find(text, "(a|aa)+!", false, true).front(), (MatchRange{0, 3}));
}

TEST(RegexSearch, ListStopsAtItsLimitReplaceAllDoesNot) {
    std::string text;
    for (int i = 0; i < 1500; ++i) text += "x.";
    EXPECT_EQ(find(text, "x", true, false).size(), 1000u);
    EXPECT_EQ(find_matches(text, "x", {true, false}, MatchLimits{}).size(), 1500u);
}

class SearchBar : public AppFixture {
protected:
    void SetUp() override { start(); }
    void set_text(std::string text) {
        app->set_tab_input(tab(), std::move(text));
    }
    void type(std::string search) {
        tab().search.search_text = std::move(search);
        search_text_changed(tab());
    }
    std::size_t count() { return refresh_search_matches(tab()).size(); }
};

TEST_F(SearchBar, TypingSelectsTheFirstMatchWithoutFocus) {
    set_text("one two one two one");
    tab().search.current_match = 2;
    type("one");
    EXPECT_EQ(count(), 3u);
    EXPECT_EQ(tab().search.current_match, 0u);
    EXPECT_EQ(tab().search.pending_selection, (EditorSelection{0, 3, false}));

    tab().search.pending_selection.reset();
    type("nothing");
    EXPECT_EQ(count(), 0u);
    EXPECT_FALSE(tab().search.pending_selection);
}

TEST_F(SearchBar, NextAndPreviousWrapAndFocusTheEditor) {
    set_text("ab ab ab");
    type("ab");
    const std::vector<std::pair<void (*)(Tab&), std::size_t>> steps = {
        {next_match, 1}, {next_match, 2}, {next_match, 0}, {previous_match, 2}, {previous_match, 1},
    };
    for (const auto& [step, expected] : steps) {
        step(tab());
        EXPECT_EQ(tab().search.current_match, expected);
        EXPECT_EQ(tab().search.pending_selection,
                  (EditorSelection{expected * 3, expected * 3 + 2, true}));
    }
}

TEST_F(SearchBar, LargeTextCountsButSelectsNothing) {
    std::string text(kLargeTextBytes, ' ');
    text += "needle needle";
    set_text(std::move(text));
    ASSERT_EQ(tab().size_mode, TextSizeMode::Large);
    type("needle");
    next_match(tab());
    EXPECT_EQ(tab().search.current_match, 1u);
    EXPECT_FALSE(tab().search.pending_selection);
}

TEST_F(SearchBar, MatchListIsKeptUntilItsKeyChanges) {
    set_text("a a a");
    type("a");
    ASSERT_EQ(count(), 3u);
    // Marking the kept list shows whether it is computed again.
    tab().search.matches.ranges.pop_back();
    EXPECT_EQ(count(), 2u);
    struct Change {
        const char* what;
        void (*apply)(Tab&);
    };
    const Change changes[] = {
        {"match case", [](Tab& t) { t.search.match_case = true; }},
        {"regex", [](Tab& t) { t.search.regex = true; }},
        {"search text", [](Tab& t) { t.search.search_text = "a "; }},
        {"input", [](Tab& t) { ++t.generation; }},
    };
    for (const Change& change : changes) {
        tab().search.matches.ranges.push_back({99, 99});
        change.apply(tab());
        EXPECT_LE(count(), 3u) << change.what;
        EXPECT_NE(tab().search.matches.ranges.back(), (MatchRange{99, 99})) << change.what;
    }
}

TEST_F(SearchBar, CurrentMatchIsClampedToTheList) {
    set_text("x x x x");
    type("x");
    tab().search.current_match = 3;
    tab().search.search_text = "x x";  // two matches now
    count();
    EXPECT_EQ(tab().search.current_match, 1u);
    tab().search.search_text = "zzz";  // none: the index stays
    count();
    EXPECT_EQ(tab().search.current_match, 1u);
}

TEST_F(SearchBar, ReplaceOneTakesTheTextLiterally) {
    set_text("cat cat cat");
    type("cat");
    next_match(tab());
    tab().search.replace_text = "$1\\0";
    replace_current_match(*app, tab());
    EXPECT_EQ(tab().input.str(), "cat $1\\0 cat");
    EXPECT_TRUE(tab().changed);
    EXPECT_EQ(tab().status.kind, JobStatus::Kind::Scheduled);
    // The index now designates the match after the replaced one.
    EXPECT_EQ(count(), 2u);
    EXPECT_EQ(tab().search.current_match, 1u);
    EXPECT_EQ(refresh_search_matches(tab())[1], (MatchRange{9, 12}));

    tab().search.current_match = 5;  // outside the list: nothing happens
    tab().search.matches.ranges.clear();
    tab().search.matches.version.reset();
    tab().search.search_text = "nothing";
    replace_current_match(*app, tab());
    EXPECT_EQ(tab().input.str(), "cat $1\\0 cat");
}

TEST_F(SearchBar, ReplaceAllHasNoLimit) {
    std::string text;
    for (int i = 0; i < 1500; ++i) text += "Ab;";
    set_text(text);
    tab().search.regex = true;
    type("a(b)");
    EXPECT_EQ(count(), 1000u);
    tab().search.replace_text = "<$1>";
    replace_all_matches(*app, tab());
    std::string expected;
    for (int i = 0; i < 1500; ++i) expected += "<$1>;";
    EXPECT_EQ(tab().input.str(), expected);
    EXPECT_EQ(count(), 0u);
}

TEST_F(SearchBar, ReplacementPastTheLimitIsRefusedAndTheTextKept) {
    // One byte below the limit, ending in the only "a".
    set_text(std::string(kMaxStoredTextBytes - 2, 'x') + "a");
    tab().search.match_case = true;
    type("a");
    const std::uint64_t generation = tab().generation;
    for (auto replace : {replace_current_match, replace_all_matches}) {
        tab().search.replace_text = "abc";  // one byte too many
        replace(*app, tab());
        EXPECT_EQ(tab().input.size(), kMaxStoredTextBytes - 1);
        EXPECT_EQ(tab().generation, generation);
        EXPECT_EQ(last_toast(), app->tr("desktop.messages.oversizedRejected"));
        EXPECT_EQ(last_toast_kind(), ToastKind::Error);
    }
    // Reaching the limit exactly is allowed.
    tab().search.replace_text = "ab";
    replace_all_matches(*app, tab());
    EXPECT_EQ(tab().input.size(), kMaxStoredTextBytes);
    EXPECT_EQ(tab().size_mode, TextSizeMode::Large);
}

TEST_F(SearchBar, SelectionCountsCharactersNotBytes) {
    const std::string text = "\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80" "abc";  // é 中 😀 abc
    set_text(text);
    type("ABC");
    ASSERT_EQ(tab().search.pending_selection, (EditorSelection{9, 12, false}));
    EXPECT_EQ(char_range(text, 9, 12), (CharRange{3, 6}));
    EXPECT_EQ(char_range(text, 2, 5), (CharRange{1, 2}));
    EXPECT_EQ(char_range(text, 0, 0), (CharRange{0, 0}));
}

}  // namespace
}  // namespace tl::app
