#include <sys/mman.h>

#include <cstdint>

#include "jobs/job_glue.hpp"
#include "tl/app/app_state.hpp"
#include "tl/base/log.hpp"
#include "tl/convert/registry.hpp"

namespace tl::app {

ConvertOptions default_convert_options(std::string_view converter_key) {
    const convert::ConverterInfo* info = convert::find_converter(converter_key);
    if (!info) return {};
    return convert::default_options(*info);
}

void fill_default_options(Tab& tab) {
    for (auto& [key, value] : default_convert_options(tab.converter_key)) {
        tab.convert_options.try_emplace(key, std::move(value));
    }
}

void set_converter(Tab& tab, std::string_view converter_key) {
    if (tab.converter_key == converter_key) return;
    tab.converter_key = std::string(converter_key);
    tab.convert_options = default_convert_options(converter_key);
}

namespace {

// From this size on a job's copy of the text asks for huge pages.
constexpr std::size_t kHugeCopyBytes = std::size_t{4} << 20;

// The copy of a tab's text that a job takes. Copying is cheap; touching a
// large fresh buffer is not: the kernel fills it one 4 KiB page at a time,
// which for a 60 MiB text costs some 200 ms on a virtual machine, all of it
// on the interface thread. Where the kernel offers huge pages the same buffer
// takes 512 times fewer faults, and the copy fits in a frame.
std::string job_text(const std::string& text) {
    std::string copy;
    copy.reserve(text.size());
#ifdef MADV_HUGEPAGE
    if (text.size() >= kHugeCopyBytes) {
        constexpr std::uintptr_t page = 4096;
        const auto begin = reinterpret_cast<std::uintptr_t>(copy.data());
        const std::uintptr_t first = (begin + page - 1) & ~(page - 1);
        const std::uintptr_t last = (begin + text.size()) & ~(page - 1);
        // Only advice: without huge pages the copy is merely slower.
        if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
    }
#endif
    copy.append(text);
    return copy;
}

// The active tab when a manual request may be sent for it, marked Running.
Tab* manual_target(AppState& app) {
    Tab* tab = app.active_tab();
    if (!tab || tab->input.empty() || tab->size_mode == TextSizeMode::Oversized) return nullptr;
    tab->status = JobStatus::running();
    return tab;
}

}  // namespace

void AppState::submit_format() {
    Tab* tab = manual_target(*this);
    if (!tab) return;
    send_job(job::Format{job_text(tab->input), CancelFlag(), tab->id, tab->generation, tab->sort_keys, tab->indent});
    record_history("parse");
}

void AppState::submit_minify() {
    Tab* tab = manual_target(*this);
    if (!tab) return;
    send_job(job::Minify{job_text(tab->input), CancelFlag(), tab->id, tab->generation, tab->sort_keys});
    record_history("minify");
}

void AppState::submit_json5() {
    Tab* tab = manual_target(*this);
    if (!tab) return;
    send_job(job::Json5{job_text(tab->input), CancelFlag(), tab->id, tab->generation, tab->indent});
    record_history("json5");
}

void AppState::submit_convert() {
    Tab* tab = manual_target(*this);
    if (!tab) return;
    send_job(job::Convert{tab->converter_key, job_text(tab->input), CancelFlag(), tab->id, tab->generation,
                            tab->convert_options});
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
        tab.tree_dirty = true;
    }
    void set_output(std::string& output, std::uint64_t generation) const {
        tab.output = std::move(output);
        tab.output_generation = generation;
    }
    void operator()(job::Formatted& r) const {
        set_output(r.output, r.generation);
        tab.byte_stats = ByteStats{r.input_bytes, r.output_bytes, r.change_percent};
        tab.status = JobStatus::done(elapsed_millis(r.elapsed));
    }
    void operator()(job::Minified& r) const { (*this)(static_cast<job::Formatted&>(r)); }
    void operator()(job::Converted& r) const {
        set_output(r.output, r.generation);
        tab.status = JobStatus::done(elapsed_millis(r.elapsed));
    }
    void operator()(job::Failed& r) const { apply_job_failure(tab, r.error, r.elapsed); }
    void operator()(job::Cancelled&) const {}
};

}  // namespace

void AppState::apply_result(JobResult result) {
    Tab* tab = find_tab(result_tab_id(result));
    if (!tab || tab->generation != result_generation(result)) return;
    std::visit(ResultApplier{*tab}, result);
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
        tab->status = JobStatus::running();
        CancelFlag flag;
        register_cancel_flag(tab->id, flag);
        send_job(job::Validate{job_text(tab->input), flag, tab->id, tab->generation, tab->allow_trailing_commas,
                                 tab->allow_comments});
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
    send_due_validations(now());
    request_next_repaint();
}

}  // namespace tl::app
