/*
 * Draws the utilities page as four sections, each with a strong label, its input, its buttons and
 * its output. Every button goes through Clicks, which runs the matching utilities action at once
 * with the page's clock. An output field drawn after the button therefore shows the new value in
 * the same frame. Each section is wrapped in its own ID scope, since the URL and Base64 sections
 * reuse the same button labels, which would otherwise give the same IDs.
 */
#include "pages/utilities/utilities_page.hpp"

#include <imgui.h>

#include <optional>
#include <string>

#include "theme/icons.hpp"
#include "tl/app/pages/utilities_actions.hpp"
#include "widgets/framed_items.hpp"
#include "widgets/layout.hpp"
#include "widgets/strong_label.hpp"
#include "widgets/text_field.hpp"

namespace tl::app::pages {

namespace {

using theme::Icon;

constexpr float kSectionGap = 8.0f;
constexpr float kTimestampFieldWidth = 220.0f;
constexpr float kFieldRows = 2.0f;

// The page's buttons record their click here; it runs right after the
// button, before anything below it is drawn.
class Clicks {
public:
    // Holds references only: it must not outlive the app or the time passed in, which
    // utilities_page_ui keeps for the whole call.
    Clicks(AppState& app, const SystemTime& time) : app_(app), time_(time) {}

    void button(Icon icon, std::string_view label_key, UtilitiesAction action) {
        const std::string label = theme::icon_label_text(icon, app_.texts.tr(label_key));
        if (widgets::button(label.c_str())) run_utilities_action(app_, action, time_);
    }

private:
    AppState& app_;
    const SystemTime& time_;
};

// Each section opens with its name in strong text.
void section_label(const AppState& app, std::string_view key) { widgets::label_strong(app.texts.tr(key)); }

// The hint is optional; output fields pass none.
void multi_line(widgets::UiContext& ui, std::string_view id, std::string& text, std::string_view hint = {}) {
    widgets::FieldOptions options;
    options.rows = kFieldRows;
    options.hint = hint;
    widgets::multi_line_field(ui, id, text, options);
}

void url_section(AppState& app, widgets::UiContext& ui, Clicks& clicks) {
    UtilitiesFields& fields = app.utilities;
    section_label(app, "desktop.utilities.url");
    multi_line(ui, "tl-utilities-url-input", fields.url_input, app.texts.tr("desktop.utilities.urlPlaceholder"));
    clicks.button(Icon::Encode, "actions.encode", UtilitiesAction::EncodeUrl);
    ImGui::SameLine();
    clicks.button(Icon::Decode, "actions.decode", UtilitiesAction::DecodeUrl);
    ImGui::SameLine();
    clicks.button(Icon::Copy, "actions.copyResult", UtilitiesAction::CopyUrl);
    multi_line(ui, "tl-utilities-url-output", fields.url_output);
    // The gap closes the section before the next label.
    ImGui::Dummy(ImVec2(0.0f, kSectionGap));
}

void base64_section(AppState& app, widgets::UiContext& ui, Clicks& clicks) {
    UtilitiesFields& fields = app.utilities;
    section_label(app, "desktop.utilities.base64");
    multi_line(ui, "tl-utilities-base64-input", fields.base64_input,
               app.texts.tr("desktop.utilities.base64Placeholder"));
    clicks.button(Icon::Encode, "actions.encode", UtilitiesAction::EncodeBase64);
    ImGui::SameLine();
    clicks.button(Icon::Decode, "actions.decode", UtilitiesAction::DecodeBase64);
    ImGui::SameLine();
    clicks.button(Icon::Copy, "actions.copyResult", UtilitiesAction::CopyBase64);
    multi_line(ui, "tl-utilities-base64-output", fields.base64_output);
    ImGui::Dummy(ImVec2(0.0f, kSectionGap));
}

void timestamp_section(AppState& app, widgets::UiContext& ui, Clicks& clicks) {
    UtilitiesFields& fields = app.utilities;
    section_label(app, "desktop.utilities.timestamp");
    const std::string hint = app.texts.tr("desktop.utilities.timestampPlaceholder");
    widgets::FieldOptions options;
    options.width = kTimestampFieldWidth;
    options.hint = hint;
    // Unlike the others, the timestamp input is a single line of fixed width, so its two buttons
    // fit beside it on the same row.
    widgets::single_line_field(ui, "tl-utilities-timestamp-input", fields.timestamp_input, options);
    ImGui::SameLine();
    clicks.button(Icon::Convert, "actions.convert", UtilitiesAction::ConvertTimestamp);
    ImGui::SameLine();
    clicks.button(Icon::CurrentTime, "actions.currentTime", UtilitiesAction::CurrentTime);
    multi_line(ui, "tl-utilities-timestamp-output", fields.timestamp_output);
    ImGui::Dummy(ImVec2(0.0f, kSectionGap));
}

void uuid_section(AppState& app, Clicks& clicks) {
    section_label(app, "desktop.utilities.uuid");
    clicks.button(Icon::Generate, "actions.generateUuid", UtilitiesAction::GenerateUuids);
    // Read after the generate button, so UUIDs it just made are listed in this frame.
    const std::vector<std::string>& uuids = app.utilities.uuids;
    // The count and the copy-all button show only once there are UUIDs.
    if (!uuids.empty()) {
        ImGui::SameLine();
        {
            // Centred on the buttons' height.
            const float row = ImGui::GetFrameHeight();
            // The small style lasts to the end of this block, so only the count label uses it.
            widgets::ScopedTextStyle small(theme::TextStyle::Small);
            // Moves the label down by half the gap between a button's height and the small line's
            // height: with a 20-point frame and a 14-point line it moves 3 points.
            ImGui::SetCursorPosY(ImGui::GetCursorPosY() + (row - ImGui::GetTextLineHeight()) * 0.5f);
            // The count is filled into the text's count placeholder.
            widgets::label(app.texts.tr("desktop.utilities.uuidCount", {{"count", std::to_string(uuids.size())}}));
        }
        ImGui::SameLine();
        clicks.button(Icon::Copy, "actions.copyAllResults", UtilitiesAction::CopyUuids);
    }
    // Each UUID is drawn on its own line in the monospace style.
    for (const std::string& uuid : app.utilities.uuids) widgets::label_styled(uuid, theme::TextStyle::Monospace);
}

}  // namespace

// The local clock lives until the end of this call, long enough for the Clicks that holds a
// reference to it.
void utilities_page_ui(AppState& app, widgets::UiContext& ui) { utilities_page_ui(app, ui, LocalSystemTime()); }

void utilities_page_ui(AppState& app, widgets::UiContext& ui, const SystemTime& time) {
    widgets::label_styled(app.texts.tr("titles.utilities"), theme::TextStyle::Heading);
    widgets::label(app.texts.tr("tools.utilities.description"));
    widgets::separator();
    Clicks clicks(app, time);
    // The URL and Base64 rows have buttons of the same labels.
    ImGui::PushID("tl-utilities-url");
    url_section(app, ui, clicks);
    ImGui::PopID();
    ImGui::PushID("tl-utilities-base64");
    base64_section(app, ui, clicks);
    ImGui::PopID();
    ImGui::PushID("tl-utilities-timestamp");
    timestamp_section(app, ui, clicks);
    ImGui::PopID();
    ImGui::PushID("tl-utilities-uuid");
    uuid_section(app, clicks);
    ImGui::PopID();
}

}  // namespace tl::app::pages
