#include <cstdint>

#include "jobs/job_glue.hpp"
#include "tl/app/app_state.hpp"
#include "tl/base/log.hpp"

namespace tl::app {

namespace {

// The active tab when a manual request may be sent for it, marked Running.
Tab* manual_target(AppState& app) {
    Tab* tab = app.active_tab();
    if (!tab || tab->input.empty() || tab->size_mode == TextSizeMode::Oversized) return nullptr;
    tab->status = JobStatus::running();
    return tab;
}

// A manual request carries a flag nobody else holds: it is never cancelled.
JobTicket manual_ticket(Tab& tab) {
    return JobTicket{tab.input.share(), CancelFlag(), tab.id, tab.generation, ++tab.manual_requests};
}

}  // namespace

void AppState::submit_format() {
    Tab* tab = manual_target(*this);
    if (!tab) return;
    send_job(job::Format{manual_ticket(*tab), tab->sort_keys, tab->indent});
    record_history("parse");
}

void AppState::submit_minify() {
    Tab* tab = manual_target(*this);
    if (!tab) return;
    send_job(job::Minify{manual_ticket(*tab), tab->sort_keys});
    record_history("minify");
}

void AppState::submit_json5() {
    Tab* tab = manual_target(*this);
    if (!tab) return;
    send_job(job::Json5{manual_ticket(*tab), tab->indent});
    record_history("json5");
}

void AppState::submit_convert() {
    Tab* tab = manual_target(*this);
    if (!tab) return;
    send_job(job::Convert{manual_ticket(*tab), tab->converter_key, tab->convert_options});
    record_history("convert");
}

void AppState::register_cancel_flag(std::uint64_t tab_id, CancelFlag flag) {
    auto [it, inserted] = cancel_flags_.try_emplace(tab_id, flag);
    if (!inserted) {
        it->second.set();
        it->second = std::move(flag);
    }
}

void AppState::cancel_tab_job(std::uint64_t tab_id) {
    auto it = cancel_flags_.find(tab_id);
    if (it == cancel_flags_.end()) return;
    it->second.set();
    cancel_flags_.erase(it);
}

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
    void set_output(std::string& output, std::uint64_t generation) const {
        tab.output = std::move(output);
        tab.output_generation = generation;
        ++tab.output_version;
    }
    void operator()(job::Formatted& r) const {
        set_output(r.output, r.ticket.generation);
        tab.byte_stats = ByteStats{r.input_bytes, r.output_bytes, r.change_percent};
        tab.status = JobStatus::done(elapsed_millis(r.elapsed));
    }
    void operator()(job::Minified& r) const { (*this)(static_cast<job::Formatted&>(r)); }
    void operator()(job::Converted& r) const {
        set_output(r.output, r.ticket.generation);
        tab.status = JobStatus::done(elapsed_millis(r.elapsed));
    }
    void operator()(job::Failed& r) const { apply_job_failure(tab, r.error, r.elapsed); }
    void operator()(job::Cancelled&) const {}
};

}  // namespace

void AppState::apply_result(JobResult result) {
    const JobTicket& ticket = result_ticket(result);
    Tab* tab = find_tab(ticket.tab_id);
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

void AppState::follow_validation_readers(Instant current) {
    for (Tab& tab : tabs_) {
        const std::optional<ValidationReader> wanted = automatic_validation(tab);
        if (wanted == tab.validation_reader) continue;
        tab.validation_reader = wanted;
        tab.parse_error.reset();
        tab.document.reset();
        tab.tree.dirty = true;
        if (tab.input.empty() || tab.size_mode == TextSizeMode::Oversized) continue;
        if (wanted) {
            // At once: the text has not changed, only how it is read.
            if (!tab.validation_deadline) tab.validation_deadline = current;
            tab.status = JobStatus::scheduled();
        } else {
            // As a tab that is not validated: what the status said came from
            // the other reading or belongs to the other direction.
            tab.validation_deadline.reset();
            tab.status = JobStatus::idle();
        }
    }
}

void AppState::send_due_validations(Instant current) {
    std::vector<std::uint64_t> due;
    for (const Tab& tab : tabs_) {
        if (tab.validation_deadline && *tab.validation_deadline <= current) due.push_back(tab.id);
    }
    for (std::uint64_t id : due) {
        Tab* tab = find_tab(id);
        if (!tab) continue;
        tab->validation_deadline.reset();
        if (tab->input.empty()) {
            tab->status = JobStatus::idle();
            continue;
        }
        if (tab->size_mode == TextSizeMode::Oversized) continue;
        if (!tab->validation_reader) {
            tab->status = JobStatus::idle();
            continue;
        }
        tab->status = JobStatus::running();
        CancelFlag flag;
        register_cancel_flag(tab->id, flag);
        send_job(job::Validate{JobTicket{tab->input.share(), flag, tab->id, tab->generation},
                               tab->allow_trailing_commas, tab->allow_comments, *tab->validation_reader});
    }
}

// A tab's status alone does not say whether results are still coming: a
// validation that finishes first marks the tab done while its format still
// runs, and that format's result must still be drawn when it arrives.
void AppState::send_job(JobRequest request) {
    if (pool_.send(std::move(request))) ++jobs_in_flight_;
}

void AppState::poll_jobs() {
    while (std::optional<JobResult> result = pool_.try_recv()) {
        if (jobs_in_flight_ > 0) --jobs_in_flight_;
        apply_result(std::move(*result));
    }
    follow_validation_readers(now());
    send_due_validations(now());
    request_next_repaint();
}

}  // namespace tl::app
