/*
 * Holds the tab's state changes when text arrives or is edited, plus helpers that show paths as
 * UTF-8. Setting new text clears every derived result and sorts the text by size into Normal,
 * Large or Oversized, and only stored text gets a delayed validation. generation and text_epoch
 * are counters that views compare against, so bumping them makes those views rebuild.
 */
#include "tl/app/state/tab.hpp"

#include "tl/app/lib/text_cut.hpp"
#include "tl/base/unicode.hpp"

namespace tl::app {

std::string path_text(const std::filesystem::path& path) { return unicode::to_valid_utf8(path.native()); }

std::string display_file_name(const std::filesystem::path& path) {
    std::filesystem::path name = path.filename();
    const auto& text = name.native();
    // A path with no file name part, or one ending in "." or "..", is shown whole.
    if (text.empty() || text == "." || text == "..") return path_text(path);
    return unicode::to_valid_utf8(text);
}

std::string tab_title_label(const Tab& tab) { return cut_chars_text(tab.title, kMaxLabelChars); }

void schedule_validation(Tab& tab, Instant now) {
    // refresh_tree_rows compares the tree's built_for with generation, so this bump forces a tree
    // rebuild.
    ++tab.generation;
    tab.changed = true;
    tab.parse_error.reset();
    tab.validation_reader = automatic_validation(tab);
    // Empty input, or a tab with no automatic validation, stays idle with no deadline.
    if (!tab.input.empty() && tab.validation_reader) {
        tab.status = JobStatus::scheduled();
        // Each call sets the deadline again, so repeated edits keep pushing validation back by
        // kValidationDelay.
        tab.validation_deadline = now + kValidationDelay;
    } else {
        tab.status = JobStatus::idle();
        tab.validation_deadline.reset();
    }
}

void set_tab_text(Tab& tab, std::string text, Instant now) {
    reset_diff_results(tab.diff);
    reset_jsonpath_results(tab.jsonpath);
    tab.output.clear();
    ++tab.output_version;
    tab.document.reset();
    tab.parse_error.reset();
    tab.byte_stats.reset();
    tab.tree = TreeViewState{};
    tab.input_lines = LineIndex{};
    tab.output_lines = LineIndex{};
    ++tab.text_epoch;
    // Up to kLargeTextBytes is Normal, up to kMaxStoredTextBytes is Large, and anything bigger is
    // Oversized.
    if (text.size() <= kMaxStoredTextBytes) {
        tab.size_mode = text.size() > kLargeTextBytes ? TextSizeMode::Large : TextSizeMode::Normal;
        tab.oversized_size.reset();
        tab.input = TabText(std::move(text));
        schedule_validation(tab, now);
    } else {
        // Oversized text is not stored; only its byte count is kept for display.
        tab.oversized_size = text.size();
        tab.size_mode = TextSizeMode::Oversized;
        tab.input.clear();
        tab.status = JobStatus::idle();
        tab.validation_deadline.reset();
        // schedule_validation is skipped on this branch, so the generation is bumped here instead.
        ++tab.generation;
        // Swapping with an empty string frees the large buffer right away.
        std::string().swap(text);
    }
}

LineIndex large_text_lines(std::string_view text) {
    // Outside the Large range the default index is returned, and no scan is done.
    if (text.size() <= kLargeTextBytes || text.size() > kMaxStoredTextBytes) return {};
    return scan_line_starts(text);
}

void set_tab_text(Tab& tab, std::string text, LineIndex lines, Instant now) {
    set_tab_text(tab, std::move(text), now);
    if (tab.size_mode != TextSizeMode::Large || !lines.version) return;
    // The view keys the input's line starts by the generation.
    tab.input_lines = std::move(lines);
    tab.input_lines.version = tab.generation;
}

void classify_edited_text(Tab& tab) {
    // Only a Normal tab whose edited input has grown past kLargeTextBytes moves to Large; this
    // never moves a tab back down.
    if (tab.size_mode != TextSizeMode::Normal || tab.input.size() <= kLargeTextBytes) return;
    tab.size_mode = TextSizeMode::Large;
    // The cleared index and the epoch bump make the views compute the line starts again.
    tab.input_lines = LineIndex{};
    ++tab.text_epoch;
}

}  // namespace tl::app
