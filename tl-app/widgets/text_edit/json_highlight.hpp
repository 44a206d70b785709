// The highlighting grammar named "json": regular expressions in Oniguruma's
// syntax, one per token class, tried in order at each position through the
// core's bounded wrapper. A JSON line is tokenized on its
// own (no token spans a line feed); a long line is tokenized piece by piece,
// and a token that runs past a piece's end is carried into the next piece.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "widgets/json_colors.hpp"

namespace tl::app::widgets {

struct GrammarRule {
    JsonToken token;
    std::string_view pattern;
};

struct Grammar {
    std::string_view name;
    std::span<const GrammarRule> rules;
};

// The "json" grammar.
Grammar json_grammar();

// The part of a token that continues past a piece's end.
struct TokenCarry {
    std::size_t length = 0;
    JsonToken token = JsonToken::Text;
    bool operator==(const TokenCarry&) const = default;
};

class Highlighter {
public:
    // The grammar's patterns compiled as one; null when they do not compile.
    static std::unique_ptr<Highlighter> create(const Grammar& grammar);
    ~Highlighter();
    Highlighter(const Highlighter&) = delete;
    Highlighter& operator=(const Highlighter&) = delete;

    std::string_view name() const { return name_; }

    // Tokenizes text[begin, end) after `entry`, the carry of the piece
    // before (tokens may look and run past `end` up to the line's end).
    // Returns the carry into the next piece.
    TokenCarry tokenize(std::string_view text, std::size_t begin, std::size_t end, TokenCarry entry,
                        std::vector<TokenRun>& runs) const;

    // The carry into text[boundary...] without tokenizing everything before
    // it: `from` (<= boundary, same line) must be a token boundary outside
    // any string. Relies on two properties of the grammar: a double quote
    // outside a string always opens one (so a scan of quotes and escapes
    // finds every string), and punctuation is always a token of its own.
    TokenCarry carry_at(std::string_view text, std::size_t from, std::size_t boundary) const;

private:
    struct Compiled;
    // The token at `pos` and its length.
    std::size_t match(std::string_view text, std::size_t pos, JsonToken& token) const;
    explicit Highlighter(std::unique_ptr<Compiled> compiled, const Grammar& grammar);

    std::unique_ptr<Compiled> compiled_;
    std::string_view name_;
    std::vector<JsonToken> tokens_;  // token of each capture group
};

}  // namespace tl::app::widgets
