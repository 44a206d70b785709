#include "jobs/job_glue.hpp"
#include "tl/app/jobs.hpp"
#include "tl/convert/registry.hpp"
#include "tl/core/format.hpp"
#include "tl/core/json5.hpp"
#include "tl/core/parse.hpp"

namespace tl::app {

namespace {

using WorkClock = std::chrono::steady_clock;

Elapsed since(WorkClock::time_point start) { return WorkClock::now() - start; }

struct Runner {
    WorkClock::time_point start = WorkClock::now();

    JobResult operator()(job::Validate& r) const {
        auto parsed = core::parse_json(std::string_view(r.text), r.allow_trailing_commas, r.allow_comments);
        job::Validated out;
        if (parsed) {
            out.document = std::make_shared<const JsonDocument>(std::move(*parsed));
        } else {
            out.error = std::move(parsed.error());
        }
        out.elapsed = since(start);
        out.tab_id = r.tab_id;
        out.generation = r.generation;
        return out;
    }

    template <class Done>
    JobResult sized(Result<std::string, CoreError> produced, const std::string& input, std::uint64_t tab_id,
                    std::uint64_t generation) const {
        if (!produced) return job::Failed{JobError{std::move(produced.error())}, since(start), tab_id, generation};
        Done out;
        out.input_bytes = input.size();
        out.output_bytes = produced->size();
        out.change_percent = change_percent(out.input_bytes, out.output_bytes);
        out.output = std::move(*produced);
        out.elapsed = since(start);
        out.tab_id = tab_id;
        out.generation = generation;
        return out;
    }

    JobResult operator()(job::Format& r) const {
        return sized<job::Formatted>(core::format_json(r.text, r.sort_keys, r.indent), r.text, r.tab_id,
                                     r.generation);
    }
    JobResult operator()(job::Minify& r) const {
        return sized<job::Minified>(core::minify_json(r.text, r.sort_keys), r.text, r.tab_id, r.generation);
    }
    JobResult operator()(job::Convert& r) const {
        auto produced = convert::convert(r.converter_key, r.text, r.options);
        if (!produced) return job::Failed{JobError{std::move(produced.error())}, since(start), r.tab_id, r.generation};
        return job::Converted{std::move(*produced), since(start), r.tab_id, r.generation};
    }
    JobResult operator()(job::Json5& r) const {
        auto produced = core::json5_to_json(r.text, r.indent);
        if (!produced) return job::Failed{JobError{std::move(produced.error())}, since(start), r.tab_id, r.generation};
        return job::Converted{std::move(*produced), since(start), r.tab_id, r.generation};
    }
};

}  // namespace

JobResult run_job(JobRequest request) { return std::visit(Runner{}, request); }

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
