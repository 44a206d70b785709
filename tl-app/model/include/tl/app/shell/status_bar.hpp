// The status bar's data: a snapshot of the active tab taken every frame, the
// texts it shows, and the indent and key-sorting choices it offers.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "tl/app/app/app_state.hpp"

namespace tl::app {

struct StatusSnapshot {
    // There is an active tab; nothing else is meaningful without one.
    bool present = false;
    std::string title;  // the tab's title, cut with "…" past 2,000 characters
    std::uint32_t error_line = 0;
    std::uint32_t error_column = 0;
    // The parse error's kind name ("TrailingComma"); none without an error.
    std::optional<std::string> error_kind_name;
    JobStatus status;
    std::uint64_t input_bytes = 0;  // 0 for an oversized tab (its text is not kept)
    std::uint64_t output_bytes = 0;
    bool sort_keys = false;
    core::IndentStyle indent{};
};

StatusSnapshot status_snapshot(const AppState& app);

// Ready, processing, the elapsed milliseconds, or the failure's own text.
std::string status_text(const AppState& app, const JobStatus& status);
// "Line 3, column 14: TrailingComma"; empty without a parse error.
std::string parse_error_text(const AppState& app, const StatusSnapshot& snapshot);

// The indent choices in menu order, as their entries read.
inline constexpr std::array<std::string_view, 3> kIndentChoiceLabels = {"2", "4", "Tab"};
std::size_t indent_choice_index(core::IndentStyle indent);

// Choice 0, 1 or 2 (two spaces, four spaces, tab), also the current one:
// stores it as the settings' indent size (2, 4, 0) and as the active tab's
// indent, writes the settings and formats the active tab again.
void choose_indent(AppState& app, std::size_t choice);
// The key-sorting switch: the settings' and the active tab's flag, then the
// settings are written and the active tab formatted again.
void choose_sort_keys(AppState& app, bool sort_keys);

}  // namespace tl::app
