#include <cstdint>
#include <utility>
#include <vector>

#include "tl/app/app/app_state.hpp"
#include "tl/app/app/job_results.hpp"

namespace tl::app {

namespace {

// The active tab when a manual request may be sent for it, marked Running.
Tab* manual_target(AppState& app) {
    Tab* tab = app.tabs.active();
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

namespace {

// A tab's tool or converter direction may change without an edit: what
// another reader found is dropped and the input validated again (or left
// alone when the tab is no longer validated automatically).
void follow_validation_readers(TabList& tabs, Instant current) {
    for (Tab& tab : tabs.all()) {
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

void send_due_validations(TabList& tabs, JobClient& jobs, Instant current) {
    std::vector<std::uint64_t> due;
    for (const Tab& tab : tabs.all()) {
        if (tab.validation_deadline && *tab.validation_deadline <= current) due.push_back(tab.id);
    }
    for (std::uint64_t id : due) {
        Tab* tab = tabs.find(id);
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
        jobs.register_cancel_flag(tab->id, flag);
        jobs.send(job::Validate{JobTicket{tab->input.share(), flag, tab->id, tab->generation},
                                tab->allow_trailing_commas, tab->allow_comments, *tab->validation_reader});
    }
}

}  // namespace

void AppState::poll_jobs() {
    while (std::optional<JobResult> result = jobs.take_result()) apply_job_result(tabs, std::move(*result));
    follow_validation_readers(tabs, now());
    send_due_validations(tabs, jobs, now());
    request_next_repaint();
}

}  // namespace tl::app
