/*
 * Draws the tool heading row and two equal columns for the active tab: its editable input on the
 * left and its output on the right, separated by a vertical line.
 */
#include "pages/convert/interim_frame.hpp"

#include <imgui.h>

#include <algorithm>
#include <string>

#include "tl/app/byte_size.hpp"
#include "widgets/layout.hpp"
#include "widgets/text_field.hpp"

namespace tl::app::pages::interim {

void tool_header_ui(std::string_view title, std::string_view description) {
    float heading = 0;
    {
        widgets::ScopedTextStyle style(theme::TextStyle::Heading);
        // Measured while the heading style is active, for centring the description.
        heading = ImGui::GetTextLineHeight();
        widgets::label(title);
    }
    if (description.empty()) return;
    ImGui::SameLine();
    // Centred on the heading's line.
    widgets::ScopedTextStyle style(theme::TextStyle::Small);
    ImGui::SetCursorPosY(ImGui::GetCursorPosY() + (heading - ImGui::GetTextLineHeight()) * 0.5f);
    widgets::label(description);
}

// Leaves 12 for the separator; e.g. 500 gives 244 per column, while 100 would give 44 and is
// raised to 80.
float column_width(float available) { return std::max((available - 12.0f) * 0.5f, 80.0f); }

void tool_columns_ui(AppState& app, widgets::UiContext& ui) {
    Tab* tab = app.active_tab();
    if (!tab) return;
    const ImVec2 avail = ImGui::GetContentRegionAvail();
    const float width = column_width(avail.x);
    const std::string id = std::to_string(tab->id);
    if (ImGui::BeginChild(("tl-interim-input-" + id).c_str(), ImVec2(width, avail.y))) {
        // Outside the normal size mode the input shows its byte size instead of an editable field.
        if (tab->size_mode != TextSizeMode::Normal) {
            // Only a plain field stands in here: large texts show their size.
            widgets::label_weak(format_byte_size(byte_count(tab->input.size())));
        } else {
            widgets::FieldOptions options;
            options.rows = std::max(1.0f, ImGui::GetContentRegionAvail().y / ImGui::GetTextLineHeight() - 1.0f);
            options.monospace = true;
            if (widgets::multi_line_field(ui, "tl-interim-input-" + id, tab->input.edit(), options).changed) {
                app.input_edited(*tab);
            }
        }
    }
    // ImGui requires EndChild whether or not BeginChild returned true.
    ImGui::EndChild();
    widgets::vertical_separator();
    if (ImGui::BeginChild(("tl-interim-result-" + id).c_str(), ImVec2(width, avail.y))) {
        if (tab->output.empty()) {
            // An em dash marks an empty result.
            widgets::label_weak("\u2014");
        } else {
            widgets::label(tab->output);
        }
    }
    ImGui::EndChild();
}

}  // namespace tl::app::pages::interim
