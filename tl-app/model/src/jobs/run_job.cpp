#include <new>

#include "jobs/job_glue.hpp"
#include "tl/app/app/jobs.hpp"
#include "tl/convert/registry.hpp"
#include "tl/core/format.hpp"
#include "tl/core/json5.hpp"
#include "tl/core/parse.hpp"

namespace tl::app {

using core::CoreError;
using core::JsonDocument;
using core::ParseError;

namespace {

using WorkClock = std::chrono::steady_clock;

Elapsed since(WorkClock::time_point start) { return WorkClock::now() - start; }

// The display text of a job that ran out of memory: the job fails, the
// program and every other tab go on.
constexpr const char* kOutOfMemory = "内存不足";

struct Runner {
    WorkClock::time_point start = WorkClock::now();

    JobResult operator()(job::Validate& r) const {
        const std::string_view text(*r.ticket.text);
        auto parsed = r.reader == ValidationReader::Json5
                          ? core::parse_json5(text)
                          : core::parse_json(text, r.allow_trailing_commas, r.allow_comments);
        // Both readers give the members in JavaScript property order.
        if (parsed && r.reader == ValidationReader::Json5) core::normalize_key_order(parsed->root());
        job::Validated out;
        out.reader = r.reader;
        if (parsed) {
            out.document = std::make_shared<const JsonDocument>(std::move(*parsed));
        } else {
            out.error = std::move(parsed.error());
        }
        out.elapsed = since(start);
        out.ticket = std::move(r.ticket);
        return out;
    }

    template <class Done>
    JobResult sized(Result<std::string, CoreError> produced, JobTicket& ticket) const {
        if (!produced) return job::Failed{std::move(ticket), JobError{std::move(produced.error())}, since(start)};
        Done out;
        out.elapsed = since(start);
        out.input_bytes = ticket.text->size();
        out.output_bytes = produced->size();
        out.change_percent = change_percent(out.input_bytes, out.output_bytes);
        finish(out, std::move(*produced), ticket);
        return out;
    }

    // What the interface thread would otherwise do with every byte of the
    // output, done here after the job's own time: the check for the
    // clipboard and the line starts of the result view.
    template <class Done>
    static void finish(Done& out, std::string produced, JobTicket& ticket) {
        out.output = ResultText::made(std::move(produced));
        out.lines = scan_line_starts(out.output.view());
        out.ticket = std::move(ticket);
    }

    JobResult converted(std::string produced, JobTicket& ticket) const {
        job::Converted out;
        out.elapsed = since(start);
        finish(out, std::move(produced), ticket);
        return out;
    }

    JobResult operator()(job::Format& r) const {
        return sized<job::Formatted>(core::format_json(*r.ticket.text, r.sort_keys, r.indent), r.ticket);
    }
    JobResult operator()(job::Minify& r) const {
        return sized<job::Minified>(core::minify_json(*r.ticket.text, r.sort_keys), r.ticket);
    }
    JobResult operator()(job::Convert& r) const {
        auto produced = convert::convert(r.converter_key, *r.ticket.text, r.options);
        if (!produced) return job::Failed{std::move(r.ticket), JobError{std::move(produced.error())}, since(start)};
        return converted(std::move(*produced), r.ticket);
    }
    JobResult operator()(job::Json5& r) const {
        auto produced = core::json5_to_json(*r.ticket.text, r.indent);
        if (!produced) return job::Failed{std::move(r.ticket), JobError{std::move(produced.error())}, since(start)};
        return converted(std::move(*produced), r.ticket);
    }
};

// The failure a request reports when memory runs out while it runs.
JobError out_of_memory(const JobRequest& request) {
    if (std::holds_alternative<job::Convert>(request)) return {convert::ConvertError::failed(kOutOfMemory)};
    return {CoreError::serialize(kOutOfMemory)};
}

}  // namespace

JobResult run_job(JobRequest request) {
    const auto start = WorkClock::now();
    try {
        JobResult result = std::visit(Runner{start}, request);
        std::visit([](auto& r) { r.ticket.text.reset(); }, result);
        return result;
    } catch (const std::bad_alloc&) {
        // Whatever the job had built is gone with the unwinding; the ticket
        // (ids and text) is still in the request.
        JobTicket ticket = std::visit([](auto& r) { return std::move(r.ticket); }, request);
        ticket.text.reset();
        return job::Failed{std::move(ticket), out_of_memory(request), since(start)};
    }
}

std::string format_job_error(const JobError& error) {
    return std::visit([](const auto& e) { return e.display_text(); }, error.error);
}

std::optional<ParseError> job_error_position(const JobError& error) {
    const auto* core_error = std::get_if<CoreError>(&error.error);
    if (!core_error) return std::nullopt;
    if (core_error->kind == core::CoreErrorKind::Parse || core_error->kind == core::CoreErrorKind::Json5) {
        return core_error->parse;
    }
    return std::nullopt;
}

}  // namespace tl::app
