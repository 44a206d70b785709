#include "tl/app/app/job_results.hpp"

#include <string>
#include <utility>
#include <variant>

#include "jobs/job_glue.hpp"
#include "tl/app/app/tab_list.hpp"
#include "tl/base/log.hpp"

namespace tl::app {

namespace {

void apply_job_failure(Tab& tab, const JobError& error, Elapsed elapsed) {
    tab.parse_error = job_error_position(error);
    tab.status = JobStatus::failed(format_job_error(error));
    TL_LOG(Debug, "tl_app::state", "后台任务失败", {{"elapsed_ms", std::to_string(elapsed_millis(elapsed))}});
}

struct ResultApplier {
    Tab& tab;

    void operator()(job::Validated& r) const {
        tab.document = std::move(r.document);
        tab.parse_error = std::move(r.error);
        tab.status = JobStatus::done(elapsed_millis(r.elapsed));
        tab.tree.dirty = true;
    }
    void set_output(ResultText& output, LineIndex& lines, std::uint64_t generation) const {
        tab.output = std::move(output);
        tab.output_generation = generation;
        ++tab.output_version;
        // The worker found the line starts: the view keys them by the
        // output's version.
        if (lines.version) {
            tab.output_lines = std::move(lines);
            tab.output_lines.version = tab.output_version;
        }
    }
    void operator()(job::Formatted& r) const {
        set_output(r.output, r.lines, r.ticket.generation);
        tab.byte_stats = ByteStats{r.input_bytes, r.output_bytes, r.change_percent};
        tab.status = JobStatus::done(elapsed_millis(r.elapsed));
    }
    void operator()(job::Minified& r) const { (*this)(static_cast<job::Formatted&>(r)); }
    void operator()(job::Converted& r) const {
        set_output(r.output, r.lines, r.ticket.generation);
        tab.status = JobStatus::done(elapsed_millis(r.elapsed));
    }
    void operator()(job::Failed& r) const { apply_job_failure(tab, r.error, r.elapsed); }
    void operator()(job::Cancelled&) const {}
};

}  // namespace

void apply_job_result(TabList& tabs, JobResult result) {
    const JobTicket& ticket = result_ticket(result);
    Tab* tab = tabs.find(ticket.tab_id);
    if (!tab || tab->generation != ticket.generation) return;
    // A validation by a reader the tab no longer uses (its converter's
    // direction changed meanwhile) says nothing about it.
    if (const auto* validated = std::get_if<job::Validated>(&result);
        validated && tab->validation_reader != validated->reader) {
        return;
    }
    if (ticket.sequence != 0) {
        // A manual result older than one already shown (the user changed an
        // option and asked again) would bring back the earlier choice.
        if (ticket.sequence <= tab->manual_applied) return;
        tab->manual_applied = ticket.sequence;
    }
    std::visit(ResultApplier{*tab}, result);
}

}  // namespace tl::app
