// The application's side of the worker pool: sending requests, taking
// results, counting what is still to come, and the cancel flag of each
// tab's latest validation.
#pragma once

#include <cstdint>
#include <map>
#include <optional>

#include "tl/app/app/jobs.hpp"

namespace tl::app {

class JobClient {
public:
    explicit JobClient(std::uint64_t worker_count) : pool_(worker_count) {}

    // A tab's status alone does not say whether results are still coming: a
    // validation that finishes first marks the tab done while its format
    // still runs, and that format's result must still be drawn when it
    // arrives. So every request sent is counted until its result is taken.
    void send(JobRequest request);
    // The next waiting result, without blocking.
    std::optional<JobResult> take_result();
    // Requests sent whose results have not been taken yet.
    std::uint64_t in_flight() const { return in_flight_; }
    std::uint64_t worker_count() const { return pool_.worker_count(); }

    // The flag of the tab's newest validation; the one it replaces is set.
    void register_cancel_flag(std::uint64_t tab_id, CancelFlag flag);
    // Sets and forgets the tab's flag, if it has one.
    void cancel(std::uint64_t tab_id);

private:
    WorkerPool pool_;
    std::map<std::uint64_t, CancelFlag> cancel_flags_;
    std::uint64_t in_flight_ = 0;
};

}  // namespace tl::app
