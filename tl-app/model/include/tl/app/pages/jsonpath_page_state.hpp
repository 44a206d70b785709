// The JSONPath page's state of one tab.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "tl/core/jsonpath.hpp"
#include "tl/core/value.hpp"

namespace tl::app {

struct JsonPathPageState {
    // The expression as typed.
    std::string query;
    // The matches of the last successful run, in the evaluator's order. They
    // point into `document`, which is held with them: a later validation may
    // replace the tab's document while the results are still shown.
    std::shared_ptr<const core::JsonDocument> document;
    core::JsonPathNodes results;
    // The message of the last failed run.
    std::optional<std::string> error;
    // A run was asked for since the tab's input was last replaced.
    bool ran = false;
};

// Forgets the last run (the tab's input was replaced); the query stays.
inline void reset_jsonpath_results(JsonPathPageState& state) {
    core::JsonPathNodes().swap(state.results);
    state.document.reset();
    state.error.reset();
    state.ran = false;
}

}  // namespace tl::app
