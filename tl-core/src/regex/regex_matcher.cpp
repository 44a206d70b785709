/*
 * Runs a compiled Oniguruma pattern anchored at one offset of a text, through a per-matcher Engine
 * whose match state, built from the limits, supplies the region and match parameters. Reports the
 * match length and the lowest numbered group that took part.
 */
#include "tl/core/regex_matcher.hpp"

#include <oniguruma.h>

#include "regex/match_state.hpp"

namespace tl::core {

struct RegexMatcher::Engine {
    detail::MatchState match;

    explicit Engine(const RegexLimits& limits) : match(limits) {}
};

RegexMatcher::RegexMatcher(const Regex& regex, const RegexLimits& limits)
    : regex_(&regex), engine_(std::make_unique<Engine>(limits)) {}

RegexMatcher::RegexMatcher(RegexMatcher&&) noexcept = default;
RegexMatcher& RegexMatcher::operator=(RegexMatcher&&) noexcept = default;
RegexMatcher::~RegexMatcher() = default;

std::optional<RegexMatchAt> RegexMatcher::match_at(std::string_view text, std::size_t at) {
    if (!regex_->engine() || at > text.size()) return std::nullopt;
    // An empty view may carry a null pointer, so "" gives the pointer arithmetic a real base.
    const auto* begin = reinterpret_cast<const OnigUChar*>(text.data() ? text.data() : "");
    const int length = onig_match_with_param(regex_->engine(), begin, begin + text.size(), begin + at,
                                             engine_->match.region, ONIG_OPTION_NONE, engine_->match.param);
    if (length < 0) return std::nullopt;
    // Group stays 0 when no numbered group matched.
    RegexMatchAt match{static_cast<std::size_t>(length), 0};
    for (int group = 1; group < engine_->match.region->num_regs; ++group) {
        if (engine_->match.region->beg[group] >= 0) {
            match.group = group;
            break;
        }
    }
    return match;
}

}  // namespace tl::core
