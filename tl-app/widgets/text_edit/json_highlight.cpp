#include "widgets/text_edit/json_highlight.hpp"

#include <cstring>
#include <optional>
#include <string>

#include "tl/core/regex.hpp"
#include "tl/core/regex_matcher.hpp"
#include "widgets/text_chars.hpp"

namespace tl::app::widgets {

namespace {

// No pattern matches a line feed, so every token ends with its line. The
// possessive quantifiers keep a megabyte-long string one linear match. Keys
// and strings are found by a plain scan that agrees with their patterns
// (Highlighter::match); the patterns say what the scan finds.
constexpr GrammarRule kJsonRules[] = {
    {JsonToken::Punctuation, R"([{}\[\]:,])"},
    {JsonToken::Text, R"([ \t\r]++)"},
    {JsonToken::Key, R"("(?:[^"\\\n]++|\\[^\n])*+"(?=[ \t\r]*+:))"},
    {JsonToken::String, R"("(?:[^"\\\n]++|\\[^\n])*+"?)"},
    {JsonToken::Number, R"(-?(?:0|[1-9][0-9]*+)(?:\.[0-9]++)?(?:[eE][+\-]?[0-9]++)?)"},
    {JsonToken::Keyword, R"((?:true|false|null)(?![A-Za-z0-9_]))"},
    {JsonToken::Invalid, R"([^ \t\r\n"{}\[\]:,]++)"},
};

// The end of the string whose opening quote is at `open`, as the string
// pattern finds it: an escape takes the next byte unless that ends the line;
// a line feed or the text's end stops a string left open. `closed` tells
// whether it ended with its quote.
struct StringEnd {
    std::size_t end = 0;
    bool closed = false;
};

StringEnd string_end(std::string_view text, std::size_t open) {
    const std::size_t size = text.size();
    std::size_t end = open + 1;
    while (end < size) {
        const char c = text[end];
        if (c == '"') return {end + 1, true};
        if (c == '\n') break;
        if (c == '\\') {
            if (end + 1 >= size || text[end + 1] == '\n') break;
            end += 2;
            continue;
        }
        ++end;
    }
    return {end, false};
}

// A closed string is a key when a colon follows it after blanks.
JsonToken string_token(std::string_view text, StringEnd string) {
    if (!string.closed) return JsonToken::String;
    std::size_t at = string.end;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\r')) ++at;
    return at < text.size() && text[at] == ':' ? JsonToken::Key : JsonToken::String;
}

}  // namespace

Grammar json_grammar() { return {"json", kJsonRules}; }

struct Highlighter::Compiled {
    explicit Compiled(core::Regex compiled) : regex(std::move(compiled)), matcher(regex) {}
    core::Regex regex;
    core::RegexMatcher matcher;  // of `regex`: never moved, the compiled form lives on the heap
};

Highlighter::Highlighter(std::unique_ptr<Compiled> compiled, const Grammar& grammar)
    : compiled_(std::move(compiled)), name_(grammar.name) {
    for (const GrammarRule& rule : grammar.rules) tokens_.push_back(rule.token);
}

Highlighter::~Highlighter() = default;

std::unique_ptr<Highlighter> Highlighter::create(const Grammar& grammar) {
    // One alternation with a group per rule: the first rule that matches at
    // a position wins, and its group names the token. The text is matched
    // as bytes, which keeps malformed UTF-8 harmless; no pattern needs to
    // know more about a character above U+007F than that it is not ASCII.
    std::string pattern;
    for (const GrammarRule& rule : grammar.rules) {
        pattern += pattern.empty() ? "(" : "|(";
        pattern += rule.pattern;
        pattern += ")";
    }
    // Oniguruma's own syntax, as for every pattern the program writes; its
    // bounds stay far above what these possessive patterns take.
    auto regex = core::Regex::compile(pattern, {.syntax = core::RegexSyntax::Ruby, .bytes = true});
    if (!regex) return nullptr;
    auto compiled = std::make_unique<Compiled>(std::move(*regex));
    return std::unique_ptr<Highlighter>(new Highlighter(std::move(compiled), grammar));
}

TokenCarry Highlighter::tokenize(std::string_view text, std::size_t begin, std::size_t end, TokenCarry entry,
                                 std::vector<TokenRun>& runs) const {
    runs.clear();
    const std::size_t length = end - begin;
    if (entry.length > 0) {
        runs.push_back({0, entry.token});
        if (entry.length >= length) return {entry.length - length, entry.token};
    }
    std::size_t pos = begin + entry.length;
    JsonToken token = JsonToken::Text;
    while (pos < end) {
        const std::size_t size = match(text, pos, token);
        if (runs.empty() || runs.back().token != token) {
            runs.push_back({static_cast<std::uint32_t>(pos - begin), token});
        }
        pos += size;
    }
    return pos > end ? TokenCarry{pos - end, token} : TokenCarry{};
}

std::size_t Highlighter::match(std::string_view text, std::size_t pos, JsonToken& token) const {
    // A quote always opens a key or a string, found by a plain scan: the
    // patterns would walk a string of megabytes (a tab holding one long
    // line) twice, key first, in the frame that first shows it.
    if (text[pos] == '"') {
        const StringEnd string = string_end(text, pos);
        token = string_token(text, string);
        return string.end - pos;
    }
    const std::optional<core::RegexMatchAt> found = compiled_->matcher.match_at(text, pos);
    token = JsonToken::Invalid;
    if (!found || found->length == 0) return next_boundary(text, pos) - pos;
    if (found->group > 0) token = tokens_[static_cast<std::size_t>(found->group - 1)];
    return found->length;
}

TokenCarry Highlighter::carry_at(std::string_view text, std::size_t from, std::size_t boundary) const {
    // Strings first: find each one from its opening quote to its end.
    std::size_t after_string = from;
    for (std::size_t i = from; i < boundary;) {
        const void* quote = std::memchr(text.data() + i, '"', boundary - i);
        if (quote == nullptr) break;
        const std::size_t open = static_cast<std::size_t>(static_cast<const char*>(quote) - text.data());
        const StringEnd string = string_end(text, open);
        // The boundary is inside this string.
        if (string.end > boundary) return {string.end - boundary, string_token(text, string)};
        i = after_string = string.end;
    }
    // Outside strings: tokens start again after the last punctuation.
    std::size_t pos = boundary;
    while (pos > after_string) {
        const char c = text[pos - 1];
        if (c == '{' || c == '}' || c == '[' || c == ']' || c == ':' || c == ',') break;
        --pos;
    }
    JsonToken token = JsonToken::Text;
    while (pos < boundary) {
        pos += match(text, pos, token);
        if (pos > boundary) return {pos - boundary, token};
    }
    return {};
}

}  // namespace tl::app::widgets
