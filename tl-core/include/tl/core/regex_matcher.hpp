// A compiled pattern tried at chosen places of a text, one attempt each: for
// a tokenizer that asks at the start of every token which of its rules
// matches there. The rules are the numbered groups of one alternation, so
// the first group that took part names the rule.
//
// An attempt is bounded by the backtracking steps and stack entries of
// `RegexLimits`; as one attempt of a pattern the program wrote, it does not
// read the clock. A matcher keeps the engine's state between its calls and
// belongs to one thread.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>

#include "tl/core/regex.hpp"

namespace tl::core {

struct RegexMatchAt {
    std::size_t length = 0;
    // The first numbered group that took part, from 1; 0 when none did.
    int group = 0;
};

class RegexMatcher {
public:
    // `regex` must outlive the matcher.
    explicit RegexMatcher(const Regex& regex, const RegexLimits& limits = {});
    RegexMatcher(RegexMatcher&&) noexcept;
    RegexMatcher& operator=(RegexMatcher&&) noexcept;
    ~RegexMatcher();

    // The match that starts exactly at byte `at` of `text` (the pattern may
    // look at the text before and after it); nothing when none starts there,
    // when a bound ended the attempt, or for a literal.
    std::optional<RegexMatchAt> match_at(std::string_view text, std::size_t at);

private:
    struct Engine;
    const Regex* regex_ = nullptr;
    std::unique_ptr<Engine> engine_;
};

}  // namespace tl::core
