/*
 * Drives the diff page. run_diff compares the tab's input with the right text and stores either
 * the differences or the error. The helpers turn an entry into row text, copy text and position
 * text. run_diff_clicks applies clicks in the order compare, previous, next, copy, so a copy in
 * the same frame uses the updated selection.
 */
#include "tl/app/pages/diff_page.hpp"

#include "tl/app/lib/text_cut.hpp"
#include "tl/app/views/value_preview.hpp"
#include "tl/core/writer.hpp"

namespace tl::app {

using core::JsonValue;

// The selection returns to 0 on every compare so it stays in range. On failure, swapping with an
// empty vector also frees the storage, and state.error is set; run_diff_clicks reads that error
// when this returns false.
bool run_diff(DiffPageState& state, std::string_view left) {
    state.compared = true;
    state.selected = 0;
    auto result = core::diff_json(left, state.right_text);
    if (!result) {
        std::vector<core::DiffEntry>().swap(state.differences);
        state.error = std::move(result).error();
        return false;
    }
    state.differences = std::move(*result);
    state.error.reset();
    return true;
}

// Plain words used in copied text; an unlisted kind falls back to "modify".
std::string_view diff_kind_word(core::DiffKind kind) {
    switch (kind) {
        case core::DiffKind::Added: return "add";
        case core::DiffKind::Removed: return "remove";
        case core::DiffKind::Changed: return "modify";
    }
    return "modify";
}

std::string_view diff_kind_label_key(core::DiffKind kind) {
    switch (kind) {
        case core::DiffKind::Added: return "desktop.diff.added";
        case core::DiffKind::Removed: return "desktop.diff.removed";
        case core::DiffKind::Changed: return "desktop.diff.changed";
    }
    return "desktop.diff.changed";
}

// An empty path that was not cut is the root, shown as "$". Longer paths keep kDiffPathChars
// characters and gain an ellipsis.
std::string diff_path_display(const core::DiffEntry& entry) {
    core::TextPrefix path = core::diff_path_prefix(entry, kDiffPathChars);
    if (path.text.empty() && !path.cut) return "$";
    return with_ellipsis(std::move(path));
}

std::string diff_row_text(std::string_view kind_label, const core::DiffEntry& entry) {
    std::string text(kind_label);
    text += " \u00b7 ";
    text += diff_path_display(entry);
    return text;
}

std::string diff_value_preview(const JsonValue& value) { return value_preview_text(value); }

// Example for an added entry: "add · <path>" followed by a line "+ " and the compact JSON of the
// new value; a changed entry has both the "-" and the "+" lines.
std::string diff_copy_text(const core::DiffEntry& entry) {
    std::string text(diff_kind_word(entry.kind));
    text += " \u00b7 ";
    text += core::diff_path_text(entry);
    if (entry.before) {
        text += "\n- ";
        core::append_compact_json(text, *entry.before);
    }
    if (entry.after) {
        text += "\n+ ";
        core::append_compact_json(text, *entry.after);
    }
    return text;
}

// The position is one-based: selected 0 of 3 differences gives current "1" and total "3". With no
// differences the text is empty.
std::string diff_position_text(const AppState& app, const DiffPageState& state) {
    if (state.differences.empty()) return {};
    return app.texts.tr("desktop.diff.position", {{"current", std::to_string(state.selected + 1)},
                                                  {"total", std::to_string(state.differences.size())}});
}

void run_diff_clicks(AppState& app, Tab& tab, DiffClicks clicks) {
    DiffPageState& state = tab.diff;
    if (clicks.compare && !run_diff(state, tab.input.view())) {
        app.push_toast(ToastKind::Error, state.error->display_text());
    }
    // previous stops at 0 and next stops at the last index.
    if (clicks.previous && state.selected > 0) --state.selected;
    if (clicks.next && state.selected + 1 < state.differences.size()) ++state.selected;
    // The bound check also covers an empty list after a failed compare.
    if (clicks.copy && state.selected < state.differences.size()) {
        const std::string text = diff_copy_text(state.differences[state.selected]);
        if (std::optional<std::string> failure = app.copy_to_clipboard(text)) {
            app.push_toast(ToastKind::Error, std::move(*failure));
        } else {
            app.push_toast(ToastKind::Success, app.texts.tr("actions.copyResult"));
        }
    }
}

}  // namespace tl::app
