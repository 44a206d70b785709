// The engine's scratch for matching on one thread: the region that receives
// the groups' positions and the match parameters, with the retry and stack
// limits every match of this package keeps.
#pragma once

#include <oniguruma.h>

#include <new>

#include "tl/core/regex.hpp"

namespace tl::core::detail {

struct MatchState {
    OnigRegion* region = onig_region_new();
    OnigMatchParam* param = onig_new_match_param();

    explicit MatchState(const RegexLimits& limits) {
        if (!region || !param) {
            release();
            throw std::bad_alloc();
        }
        onig_initialize_match_param(param);
        onig_set_retry_limit_in_match_of_match_param(param, limits.retries_per_position);
        onig_set_match_stack_limit_size_of_match_param(param, limits.stack_entries);
    }
    ~MatchState() { release(); }
    MatchState(const MatchState&) = delete;
    MatchState& operator=(const MatchState&) = delete;

private:
    void release() {
        if (region) onig_region_free(region, 1);
        if (param) onig_free_match_param(param);
        region = nullptr;
        param = nullptr;
    }
};

}  // namespace tl::core::detail
