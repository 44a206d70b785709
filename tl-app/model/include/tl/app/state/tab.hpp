// One open document of one tool.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "tl/app/app/jobs.hpp"
#include "tl/app/app/services.hpp"
#include "tl/app/pages/diff_page_state.hpp"
#include "tl/app/pages/jsonpath_page_state.hpp"
#include "tl/app/search/search.hpp"
#include "tl/app/state/tab_text.hpp"
#include "tl/app/state/tool_kind.hpp"
#include "tl/app/views/line_index.hpp"
#include "tl/app/views/tree_view_state.hpp"
#include "tl/convert/options.hpp"
#include "tl/core/format.hpp"
#include "tl/core/parse.hpp"
#include "tl/core/value.hpp"

namespace tl::app {

// Size summary of the last successful format or minify.
struct ByteStats {
    std::uint64_t input_bytes = 0;
    std::uint64_t output_bytes = 0;
    double change_percent = 0;
};

struct Tab {
    std::optional<ByteStats> byte_stats;
    // The tree view's rows and expanded paths.
    TreeViewState tree;
    std::optional<std::uint64_t> oversized_size;
    std::string title;
    // The document the user edits; shared with the jobs that read it.
    TabText input;
    // The last result; shared with the clipboard and with a save under way.
    ResultText output;
    // The generation the output was produced at; an input edited since then
    // is newer than the output.
    std::uint64_t output_generation = 0;
    // Raised whenever a result replaces the output, so views of the output
    // never reuse what they derived from an earlier one. (The input's
    // counterpart is the generation, raised by every edit.)
    std::uint64_t output_version = 0;
    SearchState search;
    // Line starts of the input and of the output, each kept for the text it
    // was computed from.
    LineIndex input_lines;
    LineIndex output_lines;
    // Bumped whenever the text is replaced, so views drop derived caches
    // (line index, tree rows, page results) that they keep per tab.
    std::uint64_t text_epoch = 0;
    std::string converter_key = "yaml";
    convert::ConvertOptions convert_options;
    DiffPageState diff;
    JsonPathPageState jsonpath;
    std::optional<core::ParseError> parse_error;
    std::optional<std::filesystem::path> file_path;
    JobStatus status;
    std::shared_ptr<const core::JsonDocument> document;
    std::optional<Instant> validation_deadline;
    // The reader of the tab's automatic validation (automatic_validation);
    // none when the tab is not validated automatically. The frame keeps it
    // in step with the tool and the converter's direction.
    std::optional<ValidationReader> validation_reader = ValidationReader::Strict;
    std::uint64_t id = 0;
    std::uint64_t generation = 0;
    // Manual requests sent for this tab, and the sequence of the newest one
    // whose result was applied: workers may finish two requests of one
    // generation in either order, and the older must not overwrite the newer.
    std::uint64_t manual_requests = 0;
    std::uint64_t manual_applied = 0;
    bool allow_trailing_commas = false;
    bool allow_comments = false;
    bool sort_keys = false;
    bool changed = false;
    core::IndentStyle indent{};
    ResultView result_view = ResultView::Text;
    TextSizeMode size_mode = TextSizeMode::Normal;
    ToolKind tool = ToolKind::Parse;
};

// The last component of a path when it is a normal file name, else the whole
// path; invalid UTF-8 is replaced by U+FFFD.
std::string display_file_name(const std::filesystem::path& path);
// A path as text, invalid UTF-8 replaced by U+FFFD.
std::string path_text(const std::filesystem::path& path);
// A tab's title as a label shows it: cut with "…" past 2,000 characters
// (the toolkit lays out every byte of a text; the tab keeps it whole).
std::string tab_title_label(const Tab& tab);

// Validation debounce after an edit.
inline constexpr Millis kValidationDelay{250};

// How the tab's input is validated automatically: the JSON5 reader for the
// JSON5 tool, none for a convert tab whose converter reads YAML, XML or CSV,
// the strict reader for every other tab.
std::optional<ValidationReader> automatic_validation(const Tab& tab);

// Raises the generation, marks the tab changed, drops the parse error and
// sets the validation deadline (or returns the tab to idle when its input is
// empty or it is not validated automatically). Called after every edit of
// the input (the editor calls it per edit).
void schedule_validation(Tab& tab, Instant now);

// Replaces the whole input (file loaded, record restored, text dropped,
// a replacement that leaves the editor) with its size classes, and
// schedules validation.
void set_tab_text(Tab& tab, std::string text, Instant now);

// The line starts that the large-text view will need for `text`, found where
// the text is read (off the interface thread); nothing for a text that the
// editor shows or that is too large to keep, and nothing when memory runs
// out (the view then finds them itself).
LineIndex large_text_lines(std::string_view text);
// set_tab_text with those line starts, so that the frame that first shows a
// large text does not scan all of it.
void set_tab_text(Tab& tab, std::string text, LineIndex lines, Instant now);

// After an edit in place (a paste, a replacement): a normal text grown past
// the large threshold moves to the read-only large-text view, as a file of
// that size opens; the editor is never given more.
void classify_edited_text(Tab& tab);

}  // namespace tl::app
