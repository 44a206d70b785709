#include "pages/jsonpath/jsonpath_page.hpp"

#include <imgui.h>

#include <algorithm>
#include <climits>
#include <optional>
#include <string>

#include "pages/editor_pane/editor_pane.hpp"
#include "pages/tool_frame/tool_frame.hpp"
#include "theme/icons.hpp"
#include "tl/app/pages/jsonpath_page.hpp"
#include "widgets/fitted_label.hpp"
#include "widgets/framed_items.hpp"
#include "widgets/layout.hpp"
#include "widgets/text_field.hpp"

namespace tl::app::pages {

namespace {

constexpr float kQueryFieldWidth = 360.0f;
// The query field narrows to this many ems before the controls leave the
// heading's row.
constexpr float kQueryFieldLeastEms = 12.0f;
// The toolkit's stock error text colour, which the theme leaves as it is.
constexpr ImU32 kErrorTextColor = IM_COL32(255, 0, 0, 255);

// The page's texts, translated anew every frame.
struct JsonPathTexts {
    std::string placeholder;
    std::string query;
    std::string execute;
    std::string no_match;
    std::string count;       // empty until a run; the number of results at the start of the frame
    std::string count_room;  // the count with a two-digit number: the room it is given
};

JsonPathTexts jsonpath_texts(const AppState& app, const JsonPathPageState& state) {
    JsonPathTexts t;
    t.placeholder = app.texts.tr("desktop.jsonpath.placeholder");
    t.query = app.texts.tr("actions.query");
    t.execute = theme::icon_label_text(theme::Icon::Run, app.texts.tr("actions.execute"));
    t.no_match = app.texts.tr("desktop.jsonpath.noMatch");
    t.count = jsonpath_count_text(app, state);
    t.count_room = app.texts.tr("desktop.jsonpath.count", {{"count", "88"}});
    return t;
}

// The query label, the field `field` wide, the run button and, after a
// run, the count, each placed on the row by `row`. Returns whether the run
// button was clicked; Enter in the field runs nothing.
bool jsonpath_controls_ui(widgets::UiContext& ui, widgets::CentredRow& row, float field, const JsonPathTexts& texts,
                          Tab& tab) {
    const float frame = ImGui::GetFrameHeight();
    row.next(ImGui::GetTextLineHeight());
    widgets::label(texts.query);
    row.next(frame);
    widgets::FieldOptions options;
    options.width = field;
    options.hint = texts.placeholder;
    widgets::single_line_field(ui, "tl-jsonpath-query-" + std::to_string(tab.id), tab.jsonpath.query, options);
    row.next(frame);
    const bool run = widgets::button(texts.execute.c_str());
    if (tab.jsonpath.ran) {
        row.next(widgets::text_line_height(theme::TextStyle::Small));
        widgets::label_styled(texts.count, theme::TextStyle::Small);
    }
    return run;
}

// The heading, then the query controls. The heading is shown whole: the
// field narrows first (to a minimum), then the controls take a row of their
// own under the heading. They are measured with room for the count before
// the first run, so a run moves nothing.
bool jsonpath_query_bar_ui(widgets::UiContext& ui, std::string_view title, const JsonPathTexts& texts, Tab& tab) {
    const float heading = widgets::text_line_height(theme::TextStyle::Heading);
    const float frame = ImGui::GetFrameHeight();
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    const float count = std::max(widgets::fitted_text_width(texts.count, theme::TextStyle::Small),
                                 widgets::fitted_text_width(texts.count_room, theme::TextStyle::Small));
    const float controls = widgets::row_width(
        {widgets::text_width(texts.query), kQueryFieldWidth, widgets::button_width(texts.execute), count});
    const float shrinkable = std::max(kQueryFieldWidth - ImGui::GetFontSize() * kQueryFieldLeastEms, 0.0f);
    const float room = ImGui::GetWindowContentRegionMax().x - ImGui::GetCursorPosX();
    const float title_width = widgets::fitted_text_width(title, theme::TextStyle::Heading);
    const widgets::HeadingRowFit fit = widgets::fit_heading_row(title_width, controls, shrinkable, room, spacing);
    const float field = kQueryFieldWidth - fit.field_cut;
    if (fit.controls_below) {
        {
            widgets::CentredRow row(heading);
            row.next(heading);
            widgets::label_fitted(title, room, theme::TextStyle::Heading);
        }
        widgets::CentredRow row(frame);
        return jsonpath_controls_ui(ui, row, field, texts, tab);
    }
    widgets::CentredRow row(std::max(heading, frame));
    row.next(heading);
    widgets::label_fitted(title, title_width, theme::TextStyle::Heading);
    return jsonpath_controls_ui(ui, row, field, texts, tab);
}

// One frameless button per match, its text in the monospace style; only the
// rows in view are laid out and written. Returns the clicked row.
std::optional<std::size_t> jsonpath_results_ui(std::string_view no_match, const core::JsonPathNodes& results) {
    if (results.empty()) {
        widgets::label_weak(no_match);
        return std::nullopt;
    }
    std::optional<std::size_t> clicked;
    widgets::ScopedTextStyle mono(theme::TextStyle::Monospace);
    ImGuiListClipper clipper;
    clipper.Begin(static_cast<int>(std::min<std::size_t>(results.size(), INT_MAX)),
                  ImGui::GetTextLineHeightWithSpacing());
    while (clipper.Step()) {
        for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) {
            const auto index = static_cast<std::size_t>(i);
            const std::string text = jsonpath_row_text(*results[index]);
            ImGui::PushID(i);
            // The match is drawn over an empty-labelled button: it is user
            // text, never an ImGui label.
            const ImVec2 at = ImGui::GetCursorPos();
            if (widgets::selectable("##tl-jsonpath-row", false, ImGuiSelectableFlags_None,
                                    ImVec2(widgets::text_width(text), 0.0f))) {
                clicked = index;
            }
            ImGui::SetCursorPos(at);
            widgets::label(text);
            ImGui::PopID();
        }
    }
    return clicked;
}

// The tab's input on the left, the matches on the right; after a new run
// the list starts at its top left. Returns the clicked match.
std::optional<std::size_t> jsonpath_body_ui(AppState& app, widgets::UiContext& ui, Tab& tab, const JsonPathTexts& texts,
                                            bool new_run) {
    const ImVec2 avail = ImGui::GetContentRegionAvail();
    const float width = column_width(avail.x);
    const std::string id = std::to_string(tab.id);
    if (ImGui::BeginChild(("tl-jsonpath-left-" + id).c_str(), ImVec2(width, avail.y))) {
        editor_ui(app, tab, ui);
    }
    ImGui::EndChild();
    column_separator();
    std::optional<std::size_t> clicked;
    if (ImGui::BeginChild(("tl-jsonpath-results-" + id).c_str(), ImVec2(width, avail.y))) {
        if (new_run) {
            ImGui::SetScrollX(0.0f);
            ImGui::SetScrollY(0.0f);
        }
        clicked = jsonpath_results_ui(texts.no_match, tab.jsonpath.results);
    }
    ImGui::EndChild();
    return clicked;
}

}  // namespace

void jsonpath_page_ui(AppState& app, widgets::UiContext& ui) {
    Tab* tab = app.tabs.active();
    if (!tab) return;
    // A copy as shown: an action may change the tab.
    const std::string title = tab_title_label(*tab);
    const JsonPathTexts texts = jsonpath_texts(app, tab->jsonpath);

    const bool run = jsonpath_query_bar_ui(ui, title, texts, *tab);
    if (run) run_jsonpath_request(app, *tab);
    if (tab->jsonpath.error) widgets::label_colored(*tab->jsonpath.error, kErrorTextColor);
    widgets::separator();
    if (const std::optional<std::size_t> clicked = jsonpath_body_ui(app, ui, *tab, texts, run)) {
        copy_jsonpath_result(app, tab->jsonpath, *clicked);
    }
}

}  // namespace tl::app::pages
