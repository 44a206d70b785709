/*
 * Runs jobs on detached pthreads that share one request channel and one result channel. The pool
 * keeps only the request sender and the result receiver. Each worker answers an already cancelled
 * request with Cancelled without running it, and stops when no request comes or a result cannot be
 * sent.
 */
#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <thread>

#include "tl/app/app/jobs.hpp"
#include "tl/base/log.hpp"

namespace tl::app {

std::uint64_t elapsed_millis(Elapsed elapsed) {
    // Zero or negative durations give 0.
    if (elapsed.count() <= 0) return 0;
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

double change_percent(std::uint64_t input_bytes, std::uint64_t output_bytes) {
    if (input_bytes == 0) return 0.0;
    double in = static_cast<double>(input_bytes);
    double out = static_cast<double>(output_bytes);
    // Percent saved, rounded to two decimals with halves going up: 3 bytes to 1 gives 66.67.
    // Growth is negative (100 to 150 gives -50), and empty input gives 0.
    return std::floor(((in - out) / in) * 100.0 * 100.0 + 0.5) / 100.0;
}

const JobTicket& request_ticket(const JobRequest& request) {
    return std::visit([](const auto& r) -> const JobTicket& { return r.ticket; }, request);
}

const JobTicket& result_ticket(const JobResult& result) {
    return std::visit([](const auto& r) -> const JobTicket& { return r.ticket; }, result);
}

namespace {

// A request nobody wants any more: answered without running it.
JobResult cancelled_result(JobRequest& request) {
    // The text copy is released, so a cancelled answer carries only the ids.
    JobTicket ticket = std::visit([](auto& r) { return std::move(r.ticket); }, request);
    ticket.text.reset();
    return job::Cancelled{std::move(ticket)};
}

struct WorkerStart {
    Receiver<JobRequest> jobs;
    Sender<JobResult> results;
    std::string name;
};

void* worker_main(void* raw) {
    // Takes back ownership of the start block the constructor released to this thread.
    std::unique_ptr<WorkerStart> start(static_cast<WorkerStart*>(raw));
    pthread_setname_np(pthread_self(), start->name.c_str());
    worker_loop(std::move(start->jobs), std::move(start->results));
    return nullptr;
}

}  // namespace

void worker_loop(Receiver<JobRequest> jobs, Sender<JobResult> results) {
    while (auto request = jobs.recv()) {
        JobResult result =
            request_ticket(*request).cancel.is_set() ? cancelled_result(*request) : run_job(std::move(*request));
        // Frees what is left of the request before the send, which may wait.
        request.reset();
        if (!results.send(std::move(result))) return;
    }
}

// A count of 0 still gives one worker. worker_count_ also counts threads that failed to start.
WorkerPool::WorkerPool(std::uint64_t count) : worker_count_(std::max<std::uint64_t>(count, 1)) {
    auto [job_tx, job_rx] = make_channel<JobRequest>();
    auto [result_tx, result_rx] = make_channel<JobResult>();
    for (std::uint64_t i = 0; i < worker_count_; ++i) {
        // Each worker gets its own copies of the job receiver and result sender.
        auto start = std::make_unique<WorkerStart>(WorkerStart{job_rx, result_tx, "tl-worker-" + std::to_string(i)});
        pthread_attr_t attr;
        pthread_attr_init(&attr);
        pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
        pthread_t thread;
        int rc = pthread_create(&thread, &attr, worker_main, start.get());
        pthread_attr_destroy(&attr);
        if (rc != 0) {
            TL_LOG(Error, "tl_app::jobs", "工作线程创建失败",
                   {{"error", std::string(std::strerror(rc))}, {"index", std::to_string(i)}});
            continue;  // the ends meant for it are released with `start`
        }
        start.release();  // the thread owns it now
    }
    // Only the workers receive jobs and send results from here on.
    job_rx.reset();
    result_tx.reset();
    jobs_ = std::move(job_tx);
    results_ = std::move(result_rx);
}

bool WorkerPool::send(JobRequest request) { return jobs_.send(std::move(request)); }

std::optional<JobResult> WorkerPool::try_recv() { return results_.try_recv(); }

// Counts the processors allowed by the affinity mask, else those of the machine, else 1. The
// result is capped at 4: 16 allowed gives 4, 2 gives 2.
std::uint64_t default_worker_count() {
    // The processors this process may run on (a taskset or container
    // restriction counts), else the machine's count.
    std::uint64_t n = 0;
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) n = static_cast<std::uint64_t>(CPU_COUNT(&allowed));
    if (n == 0) n = std::thread::hardware_concurrency();
    if (n == 0) return 1;
    return std::min<std::uint64_t>(n, 4);
}

}  // namespace tl::app
