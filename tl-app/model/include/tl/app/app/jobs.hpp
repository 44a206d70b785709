// Job messages between the user-interface thread and the workers, the job
// status of a tab, and the worker pool.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "tl/app/jobs/channel.hpp"
#include "tl/app/state/tab_text.hpp"
#include "tl/app/views/line_index.hpp"
#include "tl/convert/error.hpp"
#include "tl/convert/options.hpp"
#include "tl/core/format.hpp"
#include "tl/core/parse.hpp"
#include "tl/core/value.hpp"

namespace tl::app {

// Shared "no longer wanted" mark of one request. Starts cleared; once set it
// stays set. Copies share the same mark.
class CancelFlag {
public:
    CancelFlag() : flag_(std::make_shared<std::atomic<bool>>(false)) {}
    void set() const { flag_->store(true, std::memory_order_release); }
    bool is_set() const { return flag_->load(std::memory_order_acquire); }

private:
    std::shared_ptr<std::atomic<bool>> flag_;
};

using Elapsed = std::chrono::nanoseconds;

// Whole milliseconds of an elapsed time, saturating.
std::uint64_t elapsed_millis(Elapsed elapsed);

// What every request and every result carries: which tab and generation it
// belongs to, the text the request works on and its cancel flag. The worker
// lets go of the text before it answers, so a result holds no input.
struct JobTicket {
    SharedText text;
    CancelFlag cancel;
    std::uint64_t tab_id = 0;
    std::uint64_t generation = 0;
    // The place of a manual request among its tab's manual requests
    // (counted from 1; 0 for validations).
    std::uint64_t sequence = 0;
};

// The reader that validates a tab's input: strict JSON, or JSON5 for the
// JSON5 tool (its input is JSON5, which the strict reader refuses).
enum class ValidationReader : std::uint8_t { Strict, Json5 };

namespace job {

struct Validate {
    JobTicket ticket;
    bool allow_trailing_commas = false;
    bool allow_comments = false;
    ValidationReader reader = ValidationReader::Strict;
};
struct Format {
    JobTicket ticket;
    bool sort_keys = false;
    core::IndentStyle indent{};
};
struct Minify {
    JobTicket ticket;
    bool sort_keys = false;
};
struct Convert {
    JobTicket ticket;
    std::string converter_key;
    convert::ConvertOptions options;
};
struct Json5 {
    JobTicket ticket;
    core::IndentStyle indent{};
};

struct Validated {
    JobTicket ticket;
    std::optional<core::ParseError> error;
    std::shared_ptr<const core::JsonDocument> document;  // set exactly when no error
    Elapsed elapsed{};
    ValidationReader reader = ValidationReader::Strict;  // the request's
};
struct Formatted {
    JobTicket ticket;
    ResultText output;
    // The output's line starts for the result view (scan_line_starts).
    LineIndex lines;
    Elapsed elapsed{};
    std::uint64_t input_bytes = 0;
    std::uint64_t output_bytes = 0;
    double change_percent = 0;
};
struct Minified : Formatted {};
struct Converted {
    JobTicket ticket;
    ResultText output;
    LineIndex lines;
    Elapsed elapsed{};
};

}  // namespace job

// Why a job failed.
struct JobError {
    std::variant<core::CoreError, convert::ConvertError> error;
};
std::string format_job_error(const JobError& error);

namespace job {
struct Failed {
    JobTicket ticket;
    JobError error;
    Elapsed elapsed{};
};
struct Cancelled {
    JobTicket ticket;
};
}  // namespace job

using JobRequest = std::variant<job::Validate, job::Format, job::Minify, job::Convert, job::Json5>;
using JobResult =
    std::variant<job::Validated, job::Formatted, job::Minified, job::Converted, job::Failed, job::Cancelled>;

const JobTicket& request_ticket(const JobRequest& request);
const JobTicket& result_ticket(const JobResult& result);

// The job state of one tab.
struct JobStatus {
    enum class Kind : std::uint8_t { Idle, Scheduled, Running, Done, Failed };
    Kind kind = Kind::Idle;
    std::uint64_t elapsed_ms = 0;  // Done
    std::string failure;           // Failed: the display text

    static JobStatus idle() { return {}; }
    static JobStatus scheduled() { return {Kind::Scheduled, 0, {}}; }
    static JobStatus running() { return {Kind::Running, 0, {}}; }
    static JobStatus done(std::uint64_t ms) { return {Kind::Done, ms, {}}; }
    static JobStatus failed(std::string text) { return {Kind::Failed, 0, std::move(text)}; }
};

// Runs one request to its result (the work a worker does; no cancel check).
JobResult run_job(JobRequest request);

// Size reduction in percent, two decimals, halves up; 0 for an empty input.
double change_percent(std::uint64_t input_bytes, std::uint64_t output_bytes);

// The body of every worker: takes requests until the job channel closes or
// the result channel is gone.
void worker_loop(Receiver<JobRequest> jobs, Sender<JobResult> results);

// Detached worker threads "tl-worker-0" ... joined by two channels.
class WorkerPool {
public:
    // Starts max(count, 1) workers.
    explicit WorkerPool(std::uint64_t count);
    // Closing the job channel lets every idle worker return.
    ~WorkerPool() = default;
    WorkerPool(WorkerPool&&) = default;
    WorkerPool& operator=(WorkerPool&&) = default;

    // Never blocks; false when the channel is closed (the request is dropped).
    bool send(JobRequest request);
    // The next waiting result, without blocking.
    std::optional<JobResult> try_recv();
    std::uint64_t worker_count() const { return worker_count_; }

private:
    Sender<JobRequest> jobs_;
    Receiver<JobResult> results_;
    std::uint64_t worker_count_ = 1;
};

// min(available parallelism, 4), or 1 when it cannot be read.
std::uint64_t default_worker_count();

}  // namespace tl::app
