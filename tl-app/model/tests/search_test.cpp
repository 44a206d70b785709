// Search and replace: the engine's options, its limits and bounds, the match
// list growing over frames, stepping, the editor requests and the
// replacements.
#include <gtest/gtest.h>

#include <future>

#include "app_fakes.hpp"
#include "tl/app/search/regex_search.hpp"
#include "tl/app/search/search_actions.hpp"
#include "tl/app/search/search_worker.hpp"

namespace tl::app {
namespace {

using namespace std::chrono_literals;

std::vector<MatchRange> find(std::string_view text, std::string_view search, bool match_case, bool regex) {
    return find_matches(text, search, SearchOptions{match_case, regex}, kMaxListedMatches).ranges;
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
        {"abc a.c", "a.c", false, false, {{4, 7}}},  // literal: the dot is a dot
        {"abc a.c", "a.c", false, true, {{0, 3}, {4, 7}}},
        {"f(x) (", "(", false, false, {{1, 2}, {5, 6}}},
        {"f(x) (", "(", false, true, {}},  // does not compile
        {"a$1^b", "$1^", false, false, {{1, 4}}},
        {"b\na", "^a", false, true, {}},  // anchors hold at the text's ends only
        {"x\ny\n", "y$", false, true, {}},
        {"x\ny\n", "$", false, true, {{4, 4}}},
        {"x\ny\n", "(?m)y$", false, true, {{2, 3}}},
        {"a\nb", "a.b", false, true, {}},                                   // the dot stops at a line feed
        {"\xC3\x89t\xC3\xA9", "\xC3\xA9", false, false, {{0, 2}, {3, 5}}},  // Unicode case folding
        {"aaa", "(?<x>a)\\k<x>", false, true, {{0, 2}}},                    // named groups (Perl-NG)
        {"abc", "", false, false, {}},
        {"ab", "x*", false, true, {{0, 0}, {1, 1}, {2, 2}}},  // empty matches step one character on
        {"\xE4\xB8\xAD\xE6\x96\x87", "x*", false, true, {{0, 0}, {3, 3}, {6, 6}}},
        {"aab", "a{3}b|a{2}b", false, true, {{0, 3}}},
        {"ab", "a{10000}", false, true, {}},  // repeats past the engine's bound
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " / " + c.search);
        EXPECT_EQ(find(c.text, c.search, c.match_case, c.regex), c.matches);
    }
    EXPECT_FALSE(search_pattern_compiles("(", {false, true}));
    EXPECT_TRUE(search_pattern_compiles("(", {false, false}));
}

TEST(RegexSearch, LimitsHoldWhateverTheTextAndEndASearchAsNoMatches) {
    // A greedy loop over a line of millions of characters finds its match;
    // past the stack's bound, which does not grow with the text, the search
    // ends as no matches.
    const std::string line(3'000'000, 'a');
    EXPECT_EQ(find(line, ".*", false, true).front(), (MatchRange{0, line.size()}));
    const MatchList longer = find_matches(std::string(kSearchStackEntries + 1000, 'a'), ".*", {false, true});
    EXPECT_TRUE(longer.ranges.empty());
    EXPECT_EQ(longer.end, SearchEnd::Limit);
    // Exponential backtracking ends at the engine's limits: no matches, and
    // the engine's message.
    const std::string text = "aa!" + std::string(40, 'a') + "!";
    const MatchList catastrophic = find_matches(text, "(a+)+b", {false, true});
    EXPECT_TRUE(catastrophic.ranges.empty());
    EXPECT_EQ(catastrophic.end, SearchEnd::Limit);
    EXPECT_FALSE(catastrophic.message.empty());
    EXPECT_EQ(find(text, "(a|aa)+!", false, true).front(), (MatchRange{0, 3}));
}

TEST(RegexSearch, LongPatternsAreBoundedLongLiteralsAreNot) {
    // A regular expression past its length bound counts as one that does
    // not compile: its cost to compile grows with its length.
    std::string classes;
    while (classes.size() < kMaxRegexChars) classes += "\\p{L}";
    EXPECT_TRUE(search_pattern_compiles(classes.substr(0, kMaxRegexChars - kMaxRegexChars % 5), {false, true}));
    EXPECT_FALSE(search_pattern_compiles(classes + "a", {false, true}));
    // A literal of any length is searched, with and without regard to case
    // (compared with its case folded, nothing compiled).
    std::string literal;
    for (int i = 0; literal.size() < 64'000; ++i) literal += "Key" + std::to_string(i) + " \xC3\xA9t\xC3\xA9 {x}; ";
    std::string upper = literal;
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    }
    upper.replace(upper.find("\xC3\xA9"), 2, "\xC3\x89");
    const std::string text = "<" + literal + "|" + upper + ">";
    EXPECT_EQ(find(text, literal, false, false),
              (std::vector<MatchRange>{{1, 1 + literal.size()}, {2 + literal.size(), 2 + 2 * literal.size()}}));
    EXPECT_EQ(find(text, literal, true, false), (std::vector<MatchRange>{{1, 1 + literal.size()}}));
}

TEST(RegexSearch, ListStopsAtItsLimitReplaceAllDoesNot) {
    std::string text;
    for (int i = 0; i < 1500; ++i) text += "x.";
    EXPECT_EQ(find(text, "x", true, false).size(), 1000u);
    EXPECT_EQ(find_matches(text, "x", {true, false}).ranges.size(), 1500u);
}

class SearchBar : public AppFixture {
protected:
    void SetUp() override { start(); }
    void set_text(std::string text) { app->set_tab_input(tab(), std::move(text)); }
    // The field's text typed, or an option ticked: then frames until the
    // list is complete.
    void type(std::string search) {
        tab().search.search_text = std::move(search);
        search_fields_changed(tab());
        finish();
    }
    // The field's text typed: one frame, which hands the search over.
    void type_without_finishing(std::string search) {
        tab().search.search_text = std::move(search);
        search_fields_changed(tab());
        advance_search(*app, tab(), 1ms);
    }
    // Frames until the list and any replace-all are done; the edits they
    // hand over are made as the editor makes them.
    void finish(std::chrono::nanoseconds slice = 1s) {
        for (int frames = 0; frames < 100'000; ++frames) {
            SearchFrame frame = advance_search(*app, tab(), slice);
            if (frame.edit) apply_text_splice(*app, tab(), *frame.edit);
            if (!frame.busy) return;
            clock.advance(kSearchEditPause / 4);  // typing into the document pauses
        }
        FAIL() << "the search did not end";
    }
    std::size_t count() {
        finish();
        return tab().search.matches.ranges.size();
    }
    void replace_one() {
        if (auto edit = replace_current_match(*app, tab())) apply_text_splice(*app, tab(), *edit);
        finish();
    }
    void replace_all() {
        if (auto edit = replace_all_matches(*app, tab())) apply_text_splice(*app, tab(), *edit);
        finish();
    }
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

TEST_F(SearchBar, AnOptionChangeSelectsTheCurrentMatchOfTheNewList) {
    set_text("abc a.c");
    tab().search.regex = true;
    type("a.c");
    ASSERT_EQ(tab().search.pending_selection, (EditorSelection{0, 3, false}));
    // Unticked: the literal "a.c" is the only match, and it is selected.
    tab().search.regex = false;
    search_fields_changed(tab());
    finish();
    EXPECT_EQ(count(), 1u);
    EXPECT_EQ(tab().search.pending_selection, (EditorSelection{4, 7, false}));
    tab().search.replace_text = "X";
    replace_one();
    EXPECT_EQ(tab().input.str(), "abc X");
}

TEST_F(SearchBar, NextAndPreviousWrapAndFocusTheEditorUnlessAskedNot) {
    set_text("ab ab ab");
    type("ab");
    const std::vector<std::pair<bool, std::size_t>> steps = {
        {true, 1}, {true, 2}, {true, 0}, {false, 2}, {false, 1},
    };
    for (const auto& [forward, expected] : steps) {
        forward ? next_match(tab()) : previous_match(tab());
        EXPECT_EQ(tab().search.current_match, expected);
        EXPECT_EQ(tab().search.pending_selection, (EditorSelection{expected * 3, expected * 3 + 2, true}));
    }
    // Enter in the search field: the keyboard stays where it is.
    next_match(tab(), false);
    EXPECT_EQ(tab().search.pending_selection, (EditorSelection{6, 8, false}));
}

TEST_F(SearchBar, TheCounterGrowsOverFramesToTheExactTotal) {
    // Matches spread through a text that one short slice cannot search:
    // every frame goes on from where the last one stopped.
    std::string text;
    for (int i = 0; i < 56; ++i) text += std::string(20'000, ' ') + "Salle   Pleyel" + std::to_string(i);
    set_text(text + " " + std::string(29, '1'));
    tab().search.regex = true;
    tab().search.search_text = "Salle\\s+Pleyel|\\d{30}";
    search_fields_changed(tab());
    std::size_t frames = 0;
    std::size_t shown = 0;
    for (;; ++frames) {
        const SearchFrame frame = advance_search(*app, tab(), 1us);
        const std::size_t now_shown = tab().search.matches.ranges.size();
        EXPECT_GE(now_shown, shown);
        shown = now_shown;
        if (!frame.busy) break;
    }
    EXPECT_GT(frames, 1u);
    EXPECT_EQ(shown, 56u);
    EXPECT_EQ(tab().search.pending_selection, (EditorSelection{20'000, 20'014, false}));
    // The kept list answers at once, and replace all replaces exactly these.
    EXPECT_FALSE(advance_search(*app, tab(), 1us).busy);
    tab().search.replace_text = "-";
    replace_all();
    EXPECT_EQ(std::count(tab().input.str().begin(), tab().input.str().end(), '-'), 56);
    EXPECT_EQ(count(), 0u);
}

TEST_F(SearchBar, StepsPastTheEndOfAGrowingListWaitForTheNextMatch) {
    std::string text;
    for (int i = 0; i < 40; ++i) text += std::string(50, ' ') + "n";
    set_text(text);
    type("n");
    const std::vector<MatchRange> all = tab().search.matches.ranges;
    ASSERT_EQ(all.size(), 40u);
    // The list as a frame finds it while the search thread is still looking.
    auto growing = [&](std::size_t found) {
        tab().search.matches.ranges.assign(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(found));
        tab().search.matches.complete = false;
    };
    auto arrived = [&] {
        tab().search.matches.ranges = all;
        tab().search.matches.complete = true;
        finish();
    };
    growing(10);
    tab().search.current_match = 9;
    next_match(tab());
    EXPECT_EQ(tab().search.current_match, 9u);  // waits for the eleventh
    arrived();
    EXPECT_EQ(tab().search.current_match, 10u);
    EXPECT_EQ(tab().search.pending_selection, (EditorSelection{all[10].start, all[10].end, true}));
    previous_match(tab());
    EXPECT_EQ(tab().search.current_match, 9u);
    // At the start of a list still growing, previous goes to its last match.
    growing(10);
    tab().search.current_match = 0;
    previous_match(tab());
    arrived();
    EXPECT_EQ(tab().search.current_match, 39u);
}

TEST_F(SearchBar, ASearchRunsOffTheFrameAndANewerOneTakesItsPlace) {
    set_text("a b a b");
    // The search thread is held busy: frames go on without the list.
    std::promise<void> gate;
    std::shared_future<void> opened = gate.get_future().share();
    app->searches.post(std::make_shared<std::atomic<bool>>(false), [opened] { opened.wait(); });
    tab().search.search_text = "a";
    search_fields_changed(tab());
    EXPECT_TRUE(advance_search(*app, tab(), 1ms).busy);
    EXPECT_FALSE(tab().search.matches.complete);
    EXPECT_TRUE(tab().search.matches.ranges.empty());
    // A newer text, then an edit of the input: the older searches are
    // dropped, and the list is the newest one's.
    tab().search.search_text = "b";
    search_fields_changed(tab());
    EXPECT_TRUE(advance_search(*app, tab(), 1ms).busy);
    apply_text_splice(*app, tab(), TextSplice{0, 0, "b "});
    EXPECT_TRUE(advance_search(*app, tab(), 1ms).busy);
    gate.set_value();
    finish();
    EXPECT_EQ(tab().search.matches.ranges, (std::vector<MatchRange>{{0, 1}, {4, 5}, {8, 9}}));
    EXPECT_EQ(tab().search.pending_selection, (EditorSelection{0, 1, false}));
}

TEST_F(SearchBar, TypingWhileTheSearchRunsCopiesTheTextOnceAndEndsWithItsMatches) {
    set_text("ab ab ab xx");
    type("ab");
    ASSERT_EQ(count(), 3u);
    // The search thread is held: the search that the next key starts runs
    // on, sharing the input.
    std::promise<void> gate;
    std::shared_future<void> opened = gate.get_future().share();
    app->searches.post(std::make_shared<std::atomic<bool>>(false), [opened] { opened.wait(); });
    apply_text_splice(*app, tab(), TextSplice{9, 1, "a"});  // "ab ab ab ax"
    EXPECT_TRUE(advance_search(*app, tab(), 1ms).busy);
    // The next keys of the burst: the first copies the text the search
    // holds; the list is emptied, not left with the old text's matches, and
    // no search starts again until the keys pause, so the others edit the
    // tab's own buffer in place.
    const std::vector<TextSplice> keys = {{10, 1, "b"}, {0, 1, "x"}, {3, 1, "x"}, {3, 1, "a"}};
    const char* buffer = nullptr;
    for (const TextSplice& key : keys) {
        apply_text_splice(*app, tab(), key);
        if (buffer != nullptr) {
            EXPECT_EQ(tab().input.str().data(), buffer);
        }
        buffer = tab().input.str().data();
        EXPECT_TRUE(advance_search(*app, tab(), 1ms).busy);
        EXPECT_TRUE(tab().search.matches.ranges.empty());
        EXPECT_FALSE(replace_current_match(*app, tab()));
        clock.advance(kSearchEditPause / 2);
    }
    gate.set_value();
    finish();
    EXPECT_EQ(tab().input.str(), "xb ab ab ab");
    EXPECT_EQ(tab().search.matches.ranges, (std::vector<MatchRange>{{3, 5}, {6, 8}, {9, 11}}));
}

TEST_F(SearchBar, AnotherTabsSearchGoesFirstAndThisOneStartsAgain) {
    set_text("a b a");
    std::promise<void> gate;
    std::shared_future<void> opened = gate.get_future().share();
    app->searches.post(std::make_shared<std::atomic<bool>>(false), [opened] { opened.wait(); });
    type_without_finishing("a");
    // Another tab's search, typed while this one waits.
    Tab other;
    other.input = TabText("b b");
    other.generation = 1;
    other.search.search_text = "b";
    search_fields_changed(other);
    EXPECT_TRUE(advance_match_list(app->searches, other, 1ms));
    gate.set_value();
    while (advance_match_list(app->searches, other, 1s)) {
    }
    EXPECT_EQ(other.search.matches.ranges.size(), 2u);
    finish();
    EXPECT_EQ(tab().search.matches.ranges, (std::vector<MatchRange>{{0, 1}, {4, 5}}));
}

TEST_F(SearchBar, TheEndAnchorHoldsAtTheVeryEndForTheListAndReplaceAll) {
    set_text("x\ny\n");
    tab().search.regex = true;
    type("y$");
    EXPECT_EQ(count(), 0u);
    type("$");
    EXPECT_EQ(tab().search.matches.ranges, (std::vector<MatchRange>{{4, 4}}));
    tab().search.replace_text = "!";
    replace_all();
    EXPECT_EQ(tab().input.str(), "x\ny\n!");
}

TEST_F(SearchBar, LargeTextStepsSelectTheMatchForTheReadOnlyView) {
    std::string text(kLargeTextBytes, ' ');
    text += "needle needle";
    set_text(std::move(text));
    ASSERT_EQ(tab().size_mode, TextSizeMode::Large);
    type("needle");
    next_match(tab());
    EXPECT_EQ(tab().search.current_match, 1u);
    EXPECT_EQ(tab().search.pending_selection, (EditorSelection{kLargeTextBytes + 7, kLargeTextBytes + 13, true}));
}

TEST_F(SearchBar, ARegularExpressionIsKeptALiteralIsMadeAgain) {
    // A literal is a copy of the search text, which may be megabytes: the
    // list does not keep it, and an edit of the input makes it again.
    set_text("ab AB ab");
    type("ab");
    EXPECT_EQ(count(), 3u);
    EXPECT_FALSE(tab().search.matches.pattern);
    apply_text_splice(*app, tab(), TextSplice{0, 0, "ab "});
    EXPECT_EQ(count(), 4u);
    tab().search.regex = true;
    type("a.");
    EXPECT_EQ(count(), 4u);
    ASSERT_TRUE(tab().search.matches.pattern);
    const core::Regex* pattern = tab().search.matches.pattern.get();
    apply_text_splice(*app, tab(), TextSplice{0, 0, "ax "});
    EXPECT_EQ(count(), 5u);
    EXPECT_EQ(tab().search.matches.pattern.get(), pattern);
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

TEST_F(SearchBar, CurrentMatchIsClampedToTheFinishedList) {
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

TEST_F(SearchBar, ReplaceOneIsAnEditOfTheEditorAndTakesTheTextLiterally) {
    set_text("cat cat cat");
    type("cat");
    next_match(tab());
    tab().search.replace_text = "$1\\0";
    const std::optional<TextSplice> edit = replace_current_match(*app, tab());
    ASSERT_TRUE(edit);
    EXPECT_EQ(*edit, (TextSplice{4, 3, "$1\\0"}));
    EXPECT_EQ(tab().input.str(), "cat cat cat");  // the editor makes it
    apply_text_splice(*app, tab(), *edit);
    EXPECT_EQ(tab().input.str(), "cat $1\\0 cat");
    EXPECT_TRUE(tab().changed);
    EXPECT_EQ(tab().status.kind, JobStatus::Kind::Scheduled);
    // The index now designates the match after the replaced one, selected.
    EXPECT_EQ(count(), 2u);
    EXPECT_EQ(tab().search.current_match, 1u);
    EXPECT_EQ(tab().search.matches.ranges[1], (MatchRange{9, 12}));
    EXPECT_EQ(tab().search.pending_selection, (EditorSelection{9, 12, false}));

    tab().search.search_text = "nothing";  // no match: nothing happens
    count();
    EXPECT_FALSE(replace_current_match(*app, tab()));
    EXPECT_EQ(tab().input.str(), "cat $1\\0 cat");
}

TEST_F(SearchBar, ReplaceAllHasNoLimitAndIsOneEdit) {
    std::string text = "keep ";
    for (int i = 0; i < 1500; ++i) text += "Ab;";
    set_text(text + " keep");
    tab().search.regex = true;
    type("a(b)");
    EXPECT_EQ(count(), 1000u);
    tab().search.replace_text = "<$1>";
    std::optional<TextSplice> edit = replace_all_matches(*app, tab());
    EXPECT_FALSE(edit);  // the list is not whole: it runs over frames
    for (int frames = 0; !edit && frames < 10'000; ++frames) edit = advance_search(*app, tab(), 1s).edit;
    ASSERT_TRUE(edit);
    // One edit from the first match to the end of the last.
    EXPECT_EQ(edit->pos, 5u);
    EXPECT_EQ(edit->len, 1500u * 3 - 1);
    apply_text_splice(*app, tab(), *edit);
    std::string expected = "keep ";
    for (int i = 0; i < 1500; ++i) expected += "<$1>;";
    EXPECT_EQ(tab().input.str(), expected + " keep");
    EXPECT_EQ(count(), 0u);
}

TEST_F(SearchBar, ReplaceAllReplacesEveryMatchOrNothing) {
    // The engine's stack is sized from the text: "\w+z" runs over the whole
    // line of digits and the one match is replaced.
    set_text("z1" + std::string(1'200'000, '7') + "z2");
    tab().search.regex = true;
    type("\\w+z|z\\d");
    tab().search.replace_text = "_";
    replace_all();
    EXPECT_EQ(tab().input.str(), "_2");

    // A limit of the engine after a thousand matches: the text stays, and an
    // error toast says why.
    const std::string text = std::string(1200, 'x') + std::string(40, 'a') + "!";
    set_text(text);
    type("x|(a+)+b");
    ASSERT_EQ(count(), 1000u);
    replace_all();
    EXPECT_EQ(tab().input.str(), text);
    EXPECT_EQ(last_toast_kind(), ToastKind::Error);
    EXPECT_EQ(last_toast(), app->texts.tr("desktop.editor.replaceAllStopped"));
    // When the limit ends the counter's own search, there are no matches.
    type("(a+)+b");
    EXPECT_EQ(count(), 0u);
    EXPECT_TRUE(tab().search.matches.failure);
    EXPECT_FALSE(replace_current_match(*app, tab()));
}

TEST(SearchWorkerTest, ListsGiveWayToNewerTasksAndReplaceAllsToNone) {
    using Kind = SearchWorker::Kind;
    SearchWorker worker;
    auto token = [] { return std::make_shared<std::atomic<bool>>(false); };
    std::promise<void> gate;
    std::shared_future<void> opened = gate.get_future().share();
    std::promise<void> started;
    // A list under way, another waiting.
    const CancelToken running = token();
    worker.post(
        running,
        [&started, opened] {
            started.set_value();
            opened.wait();
        },
        Kind::List);
    started.get_future().wait();
    const CancelToken waiting = token();
    worker.post(
        waiting, [] {}, Kind::List);
    // A replace-all cancels both; a newer list does not cancel it.
    const CancelToken replace = token();
    std::atomic<bool> replaced = false;
    worker.post(
        replace, [&replaced] { replaced = true; }, Kind::Replace);
    EXPECT_TRUE(running->load());
    EXPECT_TRUE(waiting->load());
    const CancelToken newer = token();
    std::promise<void> listed;
    worker.post(
        newer, [&listed] { listed.set_value(); }, Kind::List);
    EXPECT_FALSE(replace->load());
    gate.set_value();
    listed.get_future().wait();
    EXPECT_TRUE(replaced);
    EXPECT_FALSE(newer->load());
}

TEST_F(SearchBar, AnEditDuringAReplaceAllStopsIt) {
    std::string text;
    for (int i = 0; i < 2000; ++i) text += "ab ";
    set_text(text);
    type("a");
    tab().search.replace_text = "c";
    replace_all_matches(*app, tab());
    ASSERT_TRUE(replace_all_running(tab()));
    apply_text_splice(*app, tab(), TextSplice{0, 0, "x"});
    finish();
    EXPECT_FALSE(replace_all_running(tab()));
    EXPECT_EQ(tab().input.str(), "x" + text);
    EXPECT_EQ(last_toast(), app->texts.tr("desktop.editor.replaceDropped"));
}

TEST_F(SearchBar, WholeTextReplacementsAreMadeOffTheFrameAndDroppedWhenStale) {
    // A large text, and a normal one that a replace-all grows large: the
    // frame that asks only hands the work over (nothing happens while the
    // search thread is held), and the new text comes with its line starts.
    struct Case {
        const char* what;
        std::string text, search, replacement;
        bool all;
        std::string expected;
    };
    const std::string zeros = "[" + std::string(kLargeTextBytes, '0') + ",0,0]";
    const Case cases[] = {
        {"one in a large text", zeros, ",0", ",1", false, "[" + std::string(kLargeTextBytes, '0') + ",1,0]"},
        {"all growing a normal text", "[\"x\", \"x\"]", "x", std::string(kLargeTextBytes / 2 + 1, 'r'), true,
         "[\"" + std::string(kLargeTextBytes / 2 + 1, 'r') + "\", \"" + std::string(kLargeTextBytes / 2 + 1, 'r') +
             "\"]"},
    };
    enum class Meanwhile { Nothing, Edited, Closed };
    for (const Case& c : cases) {
        for (Meanwhile meanwhile : {Meanwhile::Nothing, Meanwhile::Edited, Meanwhile::Closed}) {
            SCOPED_TRACE(std::string(c.what) + " " + std::to_string(static_cast<int>(meanwhile)));
            app->open_new_parse_tab();
            set_text(c.text);
            tab().search.match_case = true;
            type(c.search);
            tab().search.replace_text = c.replacement;
            const std::uint64_t id = tab().id;
            std::promise<void> gate;
            std::shared_future<void> opened = gate.get_future().share();
            app->searches.post(std::make_shared<std::atomic<bool>>(false), [opened] { opened.wait(); });
            EXPECT_FALSE(c.all ? replace_all_matches(*app, tab()) : replace_current_match(*app, tab()));
            ASSERT_TRUE(replace_all_running(tab()));
            EXPECT_TRUE(advance_search(*app, tab(), 1ms).busy);
            EXPECT_EQ(tab().input.str(), c.text);
            const std::size_t toasts = app->toasts.items().size();
            if (meanwhile == Meanwhile::Edited) apply_text_splice(*app, tab(), TextSplice{0, 0, " "});
            if (meanwhile == Meanwhile::Closed) app->close_tab(app->tabs.size() - 1);
            gate.set_value();
            if (meanwhile == Meanwhile::Closed) {
                // The closed tab's run was cancelled with it; the search
                // thread is free for the next task and no toast came.
                std::promise<void> done;
                app->searches.post(std::make_shared<std::atomic<bool>>(false), [&done] { done.set_value(); });
                done.get_future().wait();
                EXPECT_EQ(app->toasts.items().size(), toasts);
                EXPECT_NE(tab().id, id);
                continue;
            }
            finish();
            if (meanwhile == Meanwhile::Edited) {
                // The edit stands; the replacement made from the old text is
                // not set over it, and the user is told.
                EXPECT_EQ(tab().input.str(), " " + c.text);
                EXPECT_EQ(last_toast(), app->texts.tr("desktop.editor.replaceDropped"));
                continue;
            }
            EXPECT_EQ(tab().input.str(), c.expected);
            EXPECT_EQ(tab().size_mode, TextSizeMode::Large);
            EXPECT_EQ(tab().input_lines.version, tab().generation);
            EXPECT_EQ(app->toasts.items().size(), toasts);
        }
    }
}

TEST_F(SearchBar, ReplacementsPastTheLargeThresholdLeaveTheEditor) {
    set_text(std::string(1'500'000, 'x') + "a");
    tab().search.match_case = true;
    type("a");
    tab().search.replace_text = std::string(700'000, 'b');
    EXPECT_FALSE(replace_current_match(*app, tab()));  // made whole on the search thread
    finish();
    EXPECT_EQ(tab().input.size(), 2'200'000u);
    EXPECT_EQ(tab().size_mode, TextSizeMode::Large);
    // An edit in place that grows a normal text past the threshold (a
    // paste) moves it to the read-only view as well.
    set_text("[]");
    tab().input.edit().append(kLargeTextBytes, ' ');
    app->input_edited(tab());
    EXPECT_EQ(tab().size_mode, TextSizeMode::Large);
}

TEST_F(SearchBar, ReplacementPastTheLimitIsRefusedAndTheTextKept) {
    // One byte below the limit, ending in the only "a".
    set_text(std::string(kMaxStoredTextBytes - 2, 'x') + "a");
    tab().search.match_case = true;
    type("a");
    const std::uint64_t generation = tab().generation;
    for (bool all : {false, true}) {
        tab().search.replace_text = "abc";  // one byte too many
        all ? replace_all() : replace_one();
        EXPECT_EQ(tab().input.size(), kMaxStoredTextBytes - 1);
        EXPECT_EQ(tab().generation, generation);
        EXPECT_EQ(last_toast(), app->texts.tr("desktop.messages.oversizedRejected"));
        EXPECT_EQ(last_toast_kind(), ToastKind::Error);
    }
    // Reaching the limit exactly is allowed.
    tab().search.replace_text = "ab";
    replace_all();
    EXPECT_EQ(tab().input.size(), kMaxStoredTextBytes);
    EXPECT_EQ(tab().size_mode, TextSizeMode::Large);
}

TEST_F(SearchBar, AReplaceAllGrowingPastTheLimitStopsThere) {
    // Empty matches everywhere: the new text would be ten thousand times the
    // old, and the replace stops where it passes the limit (well within the
    // search's second of work, sanitizers included).
    set_text(std::string(10'000, 'a'));
    tab().search.regex = true;
    type("x*");
    ASSERT_TRUE(tab().search.matches.full);
    tab().search.replace_text = std::string(10'000, 'y');
    replace_all();
    EXPECT_EQ(tab().input.size(), 10'000u);
    EXPECT_EQ(last_toast(), app->texts.tr("desktop.messages.oversizedRejected"));
}

TEST_F(SearchBar, SelectionCountsCharactersNotBytes) {
    const std::string text =
        "\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80"
        "abc";  // é 中 😀 abc
    set_text(text);
    type("ABC");
    ASSERT_EQ(tab().search.pending_selection, (EditorSelection{9, 12, false}));
    EXPECT_EQ(char_range(text, 9, 12), (CharRange{3, 6}));
    EXPECT_EQ(char_range(text, 2, 5), (CharRange{1, 2}));
    EXPECT_EQ(char_range(text, 0, 0), (CharRange{0, 0}));
}

}  // namespace
}  // namespace tl::app
