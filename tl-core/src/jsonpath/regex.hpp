// The regular expressions of match() and search(): I-Regexp patterns compiled
// with Oniguruma and run under a backtracking limit, so that a pattern such
// as (a|aa)* over a long text ends quickly instead of freezing the caller.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

struct re_pattern_buffer;
struct OnigMatchParamStruct;

namespace tl::core::jsonpath {

// Backtracking steps one search may take, over all its start positions.
inline constexpr unsigned long kRegexRetryLimit = 1'000'000;

enum class RegexOutcome : std::uint8_t { Match, NoMatch, Aborted };

// The per-evaluation state of the engine: the backtracking limits.
class RegexLimits {
public:
    RegexLimits();
    ~RegexLimits();
    RegexLimits(const RegexLimits&) = delete;
    RegexLimits& operator=(const RegexLimits&) = delete;

    OnigMatchParamStruct* param() const { return param_; }

private:
    OnigMatchParamStruct* param_;
};

class Regex {
public:
    // Null when the pattern is not an I-Regexp or the engine refuses it (a
    // repetition count above its maximum, for one). `whole`: the pattern must
    // match the entire text (match()); otherwise any substring (search()).
    static std::unique_ptr<Regex> compile(std::string_view pattern, bool whole);

    ~Regex();
    Regex(const Regex&) = delete;
    Regex& operator=(const Regex&) = delete;

    // Aborted when the backtracking limit ran out; a text that is not UTF-8
    // does not match.
    RegexOutcome run(std::string_view text, const RegexLimits& limits) const;

private:
    explicit Regex(re_pattern_buffer* compiled) : compiled_(compiled) {}
    re_pattern_buffer* compiled_;
};

}  // namespace tl::core::jsonpath
