#include "tl/app/regex_search.hpp"

#include <algorithm>
#include <chrono>
#include <limits>

#include "tl/app/text_cut.hpp"
#include "tl/base/unicode.hpp"

namespace tl::app {

namespace {

bool is_punctuation(char c) {
    return (c >= '!' && c <= '/') || (c >= ':' && c <= '@') || (c >= '[' && c <= '`') || (c >= '{' && c <= '~');
}

// A long literal without regard to case, as the engine compiles it in
// linear time: each character a case-insensitive group of its own.
std::string folded_literal_pattern(std::string_view literal) {
    std::string out;
    out.reserve(literal.size() * 6);
    for (std::size_t at = 0; at < literal.size();) {
        const std::size_t begin = at;
        unicode::next_char(literal, at);
        const std::string_view character = literal.substr(begin, at - begin);
        if (character.size() == 1 && is_punctuation(character[0])) {
            out.push_back('\\');
            out.push_back(character[0]);
        } else if (character.size() == 1 && !((character[0] | 0x20) >= 'a' && (character[0] | 0x20) <= 'z')) {
            out += character;  // digits, blanks and controls have no case
        } else {
            out += "(?i:";
            out += character;
            out += ')';
        }
    }
    return out;
}

}  // namespace

std::string escape_pattern(std::string_view literal) {
    std::string out;
    out.reserve(literal.size() * 2);
    for (char c : literal) {
        if (is_punctuation(c)) out.push_back('\\');
        out.push_back(c);
    }
    return out;
}

std::optional<core::Regex> compile_search(std::string_view search_text, SearchOptions options) {
    if (search_text.empty()) return std::nullopt;
    // Invalid UTF-8 cannot be a pattern (the field only ever holds valid text).
    if (!unicode::is_valid_utf8(search_text)) return std::nullopt;
    core::RegexOptions engine{core::RegexSyntax::Perl, !options.match_case};
    std::string pattern;
    if (options.regex) {
        if (count_chars(search_text, search_text.size()) > kMaxRegexChars) return std::nullopt;
        pattern = search_text;
    } else if (!options.match_case && search_text.size() > kLiteralFoldChunkBytes) {
        pattern = folded_literal_pattern(search_text);
        engine.ignore_case = false;
    } else {
        pattern = escape_pattern(search_text);
    }
    auto compiled = core::Regex::compile(pattern, engine);
    if (!compiled) return std::nullopt;
    return std::move(compiled).value();
}

bool search_pattern_compiles(std::string_view search_text, SearchOptions options) {
    return compile_search(search_text, options).has_value();
}

core::RegexLimits search_limits(std::size_t text_bytes) {
    core::RegexLimits limits;
    limits.retries_per_position = 1'000'000;
    // One entry per byte covers a greedy loop over the whole text (a
    // character is at least a byte); short texts keep the engine's default.
    const std::size_t entries = std::max<std::size_t>(limits.stack_entries, text_bytes + 1024);
    limits.stack_entries = static_cast<unsigned int>(std::min<std::size_t>(entries, std::numeric_limits<unsigned int>::max()));
    // A full pass of a slow alternation over 64 MiB takes about 3 s of
    // engine time: a minute leaves room for a loaded machine and still
    // ends a pattern that would run for hours.
    limits.max_work = std::chrono::minutes(1);
    return limits;
}

MatchList find_matches(std::string_view text, std::string_view search_text, SearchOptions options,
                       std::size_t max_count) {
    MatchList list;
    const std::optional<core::Regex> regex = compile_search(search_text, options);
    if (!regex) return list;
    core::RegexSearch search(*regex, text, 0, search_limits(text.size()));
    while (max_count == 0 || list.ranges.size() < max_count) {
        core::RegexStep step = search.next();
        if (step.status == core::RegexStatus::Found) {
            list.ranges.push_back({step.begin, step.end});
        } else if (step.status == core::RegexStatus::Limit) {
            list.ranges.clear();
            list.end = SearchEnd::Limit;
            list.message = std::move(step.message);
            break;
        } else {
            break;
        }
    }
    return list;
}

}  // namespace tl::app
