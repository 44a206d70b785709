/*
 * Turns the active tab into the status bar's data and text, and applies the bar's indent and
 * key-sorting choices. status_snapshot copies the active tab's fields into a plain struct, and
 * status_text and parse_error_text turn a job status and that snapshot into translated strings.
 * indent_choice_index and choose_indent share one index order: 0 is two spaces, 1 is four spaces,
 * 2 is tab. Each chooser writes the stored setting, updates the active tab, persists the settings
 * and then submits a new format.
 */
#include "tl/app/shell/status_bar.hpp"

#include <iterator>
#include <string>

namespace tl::app {

using core::IndentStyle;

StatusSnapshot status_snapshot(const AppState& app) {
    StatusSnapshot snapshot;
    const Tab* tab = app.tabs.active();
    // With no active tab the default-built snapshot is returned, and present is never set to true.
    if (tab == nullptr) return snapshot;
    snapshot.present = true;
    // As shown (the copy is made every frame).
    snapshot.title = tab_title_label(*tab);
    if (tab->parse_error) {
        snapshot.error_line = tab->parse_error->line;
        snapshot.error_column = tab->parse_error->column;
        // error_kind_name is filled only when the tab holds a parse error, and parse_error_text
        // uses its presence as that signal.
        snapshot.error_kind_name = std::string(core::parse_error_kind_name(tab->parse_error->kind));
    }
    snapshot.status = tab->status;
    snapshot.input_bytes = tab->input.size();
    snapshot.output_bytes = tab->output.size();
    snapshot.sort_keys = tab->sort_keys;
    snapshot.indent = tab->indent;
    return snapshot;
}

std::string status_text(const AppState& app, const JobStatus& status) {
    switch (status.kind) {
        case JobStatus::Kind::Idle: return app.texts.tr("desktop.status.ready");
        // A job still waiting out its delay and one in progress show the same text.
        case JobStatus::Kind::Scheduled:
        case JobStatus::Kind::Running: return app.texts.tr("status.processing");
        case JobStatus::Kind::Done:
            return app.texts.tr("desktop.status.elapsed", {{"value", std::to_string(status.elapsed_ms)}});
        // The failure message is shown as it stands, without going through the catalogue.
        case JobStatus::Kind::Failed: return status.failure;
    }
    // Reached only when kind holds a value outside the listed cases.
    return {};
}

std::string parse_error_text(const AppState& app, const StatusSnapshot& snapshot) {
    if (!snapshot.error_kind_name) return {};
    return app.texts.tr("desktop.status.parseError", {{"line", std::to_string(snapshot.error_line)},
                                                      {"column", std::to_string(snapshot.error_column)},
                                                      {"message", *snapshot.error_kind_name}});
}

std::size_t indent_choice_index(IndentStyle indent) {
    switch (indent) {
        case IndentStyle::TwoSpaces: return 0;
        case IndentStyle::FourSpaces: return 1;
        case IndentStyle::Tab: return 2;
    }
    return 0;
}

void choose_indent(AppState& app, std::size_t choice) {
    // A tab indent stores size 0 in the settings; both tables follow the index order of
    // indent_choice_index.
    static constexpr std::uint8_t kSizes[] = {2, 4, 0};
    static constexpr IndentStyle kStyles[] = {IndentStyle::TwoSpaces, IndentStyle::FourSpaces, IndentStyle::Tab};
    // An out-of-range choice changes nothing and neither persists nor resubmits.
    if (choice >= std::size(kSizes)) return;
    app.prefs.settings_mut().indent_size = kSizes[choice];
    if (Tab* tab = app.tabs.active()) tab->indent = kStyles[choice];
    // The setting and the active tab are both changed before persisting and resubmitting.
    app.persist_settings();
    app.submit_format();
}

void choose_sort_keys(AppState& app, bool sort_keys) {
    app.prefs.settings_mut().sort_keys = sort_keys;
    if (Tab* tab = app.tabs.active()) tab->sort_keys = sort_keys;
    app.persist_settings();
    app.submit_format();
}

}  // namespace tl::app
