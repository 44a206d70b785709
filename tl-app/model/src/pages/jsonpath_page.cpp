/*
 * Runs JSONPath queries against the tab's parsed document and presents the matches.
 * run_jsonpath_query stores the results, the document they came from and any error in the page
 * state. run_jsonpath_request adds translated toasts, and the count, row and copy helpers read the
 * stored results.
 */
#include "tl/app/pages/jsonpath_page.hpp"

#include "tl/app/lib/text.hpp"
#include "tl/app/lib/text_cut.hpp"
#include "tl/core/writer.hpp"

namespace tl::app {

using core::JsonDocument;
using core::JsonValue;

// Results, document and error are cleared first so a failed run leaves no stale matches. Failures
// are checked in this order: no document, empty trimmed query, parse error, evaluation error. On
// success state.document shares ownership of the queried document, and the match count is
// returned.
Result<std::size_t, std::string> run_jsonpath_query(JsonPathPageState& state,
                                                    const std::shared_ptr<const JsonDocument>& document) {
    state.ran = true;
    core::JsonPathNodes().swap(state.results);
    state.document.reset();
    state.error.reset();
    auto failed = [&state](std::string message) {
        state.error = message;
        return fail(std::move(message));
    };
    if (!document) return failed(std::string(kNoParsedValue));
    const std::string query = trim_text(state.query);
    if (query.empty()) return failed(std::string(kEmptyQuery));
    auto parsed = core::parse_jsonpath(query);
    if (!parsed) return failed(parsed.error().display_text());
    auto matches = core::evaluate_jsonpath(*parsed, document->root());
    if (!matches) return failed(matches.error().display_text());
    state.results = std::move(*matches);
    state.document = document;
    return state.results.size();
}

void run_jsonpath_request(AppState& app, Tab& tab) {
    JsonPathPageState& state = tab.jsonpath;
    // An empty query is caught here so the translated message, not kEmptyQuery, is stored and
    // shown.
    if (trim_text(state.query).empty()) {
        std::string required = app.texts.tr("desktop.jsonpath.required");
        app.push_toast(ToastKind::Error, required);
        state.ran = true;
        state.error = std::move(required);
        return;
    }
    auto outcome = run_jsonpath_query(state, tab.document);
    if (outcome) return;
    // A missing document gets the same "required" message, and every other failure wraps the
    // query's message.
    if (!tab.document) {
        app.push_toast(ToastKind::Error, app.texts.tr("desktop.jsonpath.required"));
    } else {
        app.push_toast(ToastKind::Error, app.texts.tr("desktop.jsonpath.invalid", {{"message", outcome.error()}}));
    }
}

// Stays empty until a query has run.
std::string jsonpath_count_text(const AppState& app, const JsonPathPageState& state) {
    if (!state.ran) return {};
    return app.texts.tr("desktop.jsonpath.count", {{"count", std::to_string(state.results.size())}});
}

// The row is cut after kResultRowChars characters of compact JSON, with an ellipsis added only
// when cut.
std::string jsonpath_row_text(const JsonValue& match) {
    return with_ellipsis(core::write_compact_prefix(match, kResultRowChars));
}

// An out-of-range index is ignored, and the full compact JSON of the match is copied.
void copy_jsonpath_result(AppState& app, const JsonPathPageState& state, std::size_t index) {
    if (index >= state.results.size()) return;
    const std::string text = core::to_compact_json(*state.results[index]);
    if (std::optional<std::string> failure = app.copy_to_clipboard(text)) {
        app.push_toast(ToastKind::Error, std::move(*failure));
    } else {
        app.push_toast(ToastKind::Success, app.texts.tr("desktop.jsonpath.copyValue"));
    }
}

}  // namespace tl::app
