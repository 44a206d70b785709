#include "tl/core/regex_matcher.hpp"

#include <oniguruma.h>

#include <new>

namespace tl::core {

struct RegexMatcher::Engine {
    OnigRegion* region = onig_region_new();
    OnigMatchParam* param = onig_new_match_param();

    Engine() {
        if (!region || !param) {
            release();
            throw std::bad_alloc();
        }
    }
    ~Engine() { release(); }
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    void release() {
        if (region) onig_region_free(region, 1);
        if (param) onig_free_match_param(param);
        region = nullptr;
        param = nullptr;
    }
};

RegexMatcher::RegexMatcher(const Regex& regex, const RegexLimits& limits)
    : regex_(&regex), engine_(std::make_unique<Engine>()) {
    onig_initialize_match_param(engine_->param);
    onig_set_retry_limit_in_match_of_match_param(engine_->param, limits.retries_per_position);
    onig_set_match_stack_limit_size_of_match_param(engine_->param, limits.stack_entries);
}

RegexMatcher::RegexMatcher(RegexMatcher&&) noexcept = default;
RegexMatcher& RegexMatcher::operator=(RegexMatcher&&) noexcept = default;
RegexMatcher::~RegexMatcher() = default;

std::optional<RegexMatchAt> RegexMatcher::match_at(std::string_view text, std::size_t at) {
    if (!regex_->engine() || at > text.size()) return std::nullopt;
    const auto* begin = reinterpret_cast<const OnigUChar*>(text.data() ? text.data() : "");
    const int length = onig_match_with_param(regex_->engine(), begin, begin + text.size(), begin + at, engine_->region,
                                             ONIG_OPTION_NONE, engine_->param);
    if (length < 0) return std::nullopt;
    RegexMatchAt match{static_cast<std::size_t>(length), 0};
    for (int group = 1; group < engine_->region->num_regs; ++group) {
        if (engine_->region->beg[group] >= 0) {
            match.group = group;
            break;
        }
    }
    return match;
}

}  // namespace tl::core
