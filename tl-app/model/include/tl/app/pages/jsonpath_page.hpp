// The logic of the JSONPath page: one run of the query over the tab's
// parsed document, the run button's checks and toasts, the texts of the
// result rows, and the copy of a clicked result.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "tl/app/app/app_state.hpp"
#include "tl/base/result.hpp"
#include "tl/core/value.hpp"

namespace tl::app {

// The run's own failure messages (the evaluator's are its display texts).
inline constexpr std::string_view kNoParsedValue = "no parsed value";
inline constexpr std::string_view kEmptyQuery = "empty query";

// Characters of a result row ("…" follows when cut): ImGui lays out every
// byte of a text it draws, and a match can be a whole 60 MB document.
inline constexpr std::size_t kResultRowChars = 2000;

// One run of the state's query (trimmed) over `document` (null when the tab
// has none): the results become the matches, or the error the failure's
// message. Either way the state counts as run. Returns the number of
// matches or the message.
Result<std::size_t, std::string> run_jsonpath_query(JsonPathPageState& state,
                                                    const std::shared_ptr<const core::JsonDocument>& document);

// The run button: a blank query is refused with the required text (the
// results stay); otherwise the query runs over the tab's document and a
// failure becomes an error toast.
void run_jsonpath_request(AppState& app, Tab& tab);

// "desktop.jsonpath.count" with the number of results, or empty before any
// run.
std::string jsonpath_count_text(const AppState& app, const JsonPathPageState& state);

// A result row: the match's compact JSON text, cut after 2,000 characters
// with "…".
std::string jsonpath_row_text(const core::JsonValue& match);

// Copies the whole compact JSON text of the result at `index` (nothing when
// there is none), with a success or error toast.
void copy_jsonpath_result(AppState& app, const JsonPathPageState& state, std::size_t index);

}  // namespace tl::app
