// The "json" grammar: token classes per line, and piecewise tokenization of
// a long line (with carries) agreeing with tokenizing it whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "widgets/text_edit/json_highlight.hpp"

namespace tl::app::widgets {
namespace {

// The token of every byte of text[begin, end).
std::vector<JsonToken> per_byte(const std::vector<TokenRun>& runs, std::size_t length) {
    std::vector<JsonToken> tokens(length, JsonToken::Text);
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const std::size_t end = i + 1 < runs.size() ? runs[i + 1].begin : length;
        for (std::size_t at = runs[i].begin; at < end && at < length; ++at) tokens[at] = runs[i].token;
    }
    return tokens;
}

// Letters per token class, so expectations read like the line itself.
char letter(JsonToken token) {
    switch (token) {
        case JsonToken::Text: return '.';
        case JsonToken::Key: return 'K';
        case JsonToken::String: return 'S';
        case JsonToken::Number: return 'N';
        case JsonToken::Keyword: return 'W';
        case JsonToken::Punctuation: return 'P';
        case JsonToken::Invalid: return 'X';
    }
    return '?';
}

std::string classes(const Highlighter& h, const std::string& line) {
    std::vector<TokenRun> runs;
    h.tokenize(line, 0, line.size(), {}, runs);
    std::string out;
    for (JsonToken t : per_byte(runs, line.size())) out += letter(t);
    return out;
}

TEST(JsonHighlight, GrammarNamedJsonCompiles) {
    const auto h = Highlighter::create(json_grammar());
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->name(), "json");
}

TEST(JsonHighlight, TokenClassesOfLines) {
    const auto h = Highlighter::create(json_grammar());
    ASSERT_NE(h, nullptr);
    struct Case {
        std::string line;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {R"({"a": 1})", "PKKKP.NP"},
        {R"(  "k" :"v",)", "..KKK.PSSSP"},
        {R"([true, false, null, -1.5e+3])", "PWWWWP.WWWWWP.WWWWP.NNNNNNNP"},
        {R"("esc\"aped": "x\\")", "KKKKKKKKKKKP.SSSSS"},
        {R"("unterminated)", "SSSSSSSSSSSSS"},
        {R"(truex, 01)", "XXXXXP.NN"},  // a word that is no keyword; "01" reads as 0 then 1
        {"\"中文😀\": \"\xFF\"", std::string(12, 'K') + "P." + std::string(3, 'S')},
        {"@ \r", "X.."},
        // Where a string ends: the quote, a line feed, a backslash before a
        // line feed or at the text's end; a key needs its closing quote.
        {R"(["", "":1])", "PSSP.KKPNP"},
        {"\"k\"\t\r :1 \"k\" x:", "KKK...PN.SSS.XP"},
        {R"("a\)", "SSX"},
        {R"("a\\"x)", "SSSSSX"},
        {R"("open :1)", "SSSSSSSS"},
    };
    for (const Case& c : cases) EXPECT_EQ(classes(*h, c.line), c.expected) << c.line;
}

TEST(JsonHighlight, PiecesWithCarriesMatchTheWholeLine) {
    const auto h = Highlighter::create(json_grammar());
    ASSERT_NE(h, nullptr);
    std::string line = "[";
    for (int i = 0; i < 200; ++i) {
        line += R"({"key)" + std::to_string(i) + R"(": ")" + std::string(static_cast<std::size_t>(i * 7 % 90), 'v') +
                R"(", "n": )" + std::to_string(i * 31) + "},";
    }
    line += R"("a very long string )" + std::string(5000, 's') + "\"]";
    std::vector<TokenRun> whole_runs;
    h->tokenize(line, 0, line.size(), {}, whole_runs);
    const std::vector<JsonToken> whole = per_byte(whole_runs, line.size());

    for (std::size_t piece : {1u, 7u, 64u, 1000u, 4096u}) {
        TokenCarry carry;
        std::vector<JsonToken> joined;
        for (std::size_t begin = 0; begin < line.size(); begin += piece) {
            const std::size_t end = std::min(line.size(), begin + piece);
            std::vector<TokenRun> runs;
            carry = h->tokenize(line, begin, end, carry, runs);
            const std::vector<JsonToken> part = per_byte(runs, end - begin);
            joined.insert(joined.end(), part.begin(), part.end());
        }
        EXPECT_EQ(joined, whole) << "pieces of " << piece;
        EXPECT_EQ(carry, TokenCarry{});
    }
}

TEST(JsonHighlight, QuickCarryAgreesWithTokenizing) {
    // At every position of lines with escapes, keys, open strings, a
    // backslash at the line's end and long tokens, the carry found by the
    // quick scan equals the one tokenizing up to there gives.
    const auto h = Highlighter::create(json_grammar());
    ASSERT_NE(h, nullptr);
    const std::string text = std::string(R"({"a\"b" :"x\\", "k"  : [1, -2.5e3, true, nul, "a,b:c{}", )") +
                             std::string(300, ' ') + std::string(200, 'z') + R"( "open \)" + "\n" +
                             R"(  "key"	:	"v", "esc\u00e9", 123456789012345, "unterminated)";
    std::vector<TokenRun> runs;
    for (std::size_t line_start : {std::size_t{0}, text.find('\n') + 1}) {
        const std::size_t line_end = std::min(text.find('\n', line_start), text.size());
        for (std::size_t boundary = line_start; boundary <= line_end; ++boundary) {
            const TokenCarry expected = h->tokenize(text, line_start, boundary, {}, runs);
            EXPECT_EQ(h->carry_at(text, line_start, boundary), expected) << boundary;
        }
    }
}

TEST(JsonHighlight, TokensStopAtTheLineFeed) {
    const auto h = Highlighter::create(json_grammar());
    ASSERT_NE(h, nullptr);
    // An unterminated string on one line does not colour the next, nor
    // does one whose backslash ends the line.
    const std::string text = "\"open\n\"k\": 1";
    std::vector<TokenRun> runs;
    EXPECT_EQ(h->tokenize(text, 0, 5, {}, runs), TokenCarry{});
    const std::string escaped = "\"ab\\\n\"k\": 1";
    EXPECT_EQ(h->tokenize(escaped, 0, 2, {}, runs), (TokenCarry{1, JsonToken::String}));
    EXPECT_EQ(classes(*h, text.substr(6)), "KKKP.N");
}

}  // namespace
}  // namespace tl::app::widgets
