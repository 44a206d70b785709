/*
 * Forwards job requests to a pool and counts those in flight: only requests the pool accepts are
 * counted, and each taken result lowers the count, never below zero.
 */
#include "tl/app/app/job_client.hpp"

#include <utility>

namespace tl::app {

void JobClient::send(JobRequest request) {
    if (pool_.send(std::move(request))) ++in_flight_;
}

std::optional<JobResult> JobClient::take_result() {
    std::optional<JobResult> result = pool_.try_recv();
    if (result && in_flight_ > 0) --in_flight_;
    return result;
}

void JobClient::register_cancel_flag(std::uint64_t tab_id, CancelFlag flag) {
    auto [it, inserted] = cancel_flags_.try_emplace(tab_id, flag);
    if (!inserted) {
        // A tab's earlier job is cancelled when a newer flag replaces it.
        it->second.set();
        it->second = std::move(flag);
    }
}

void JobClient::cancel(std::uint64_t tab_id) {
    auto it = cancel_flags_.find(tab_id);
    if (it == cancel_flags_.end()) return;
    it->second.set();
    cancel_flags_.erase(it);
}

}  // namespace tl::app
