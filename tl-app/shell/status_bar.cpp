#include "shell/status_bar.hpp"

#include <imgui.h>

#include <array>

#include "theme/palette.hpp"
#include "theme/theme.hpp"
#include "tl/app/lib/byte_size.hpp"
#include "widgets/fitted_label.hpp"
#include "widgets/framed_items.hpp"
#include "widgets/layout.hpp"
#include "widgets/menus.hpp"

namespace tl::app::shell {

using core::IndentStyle;

namespace {

constexpr float kIndentWidth = 72.0f;
constexpr const char* kIndentId = "##tl-indent";

// Small text in `width` (cut with "…" when narrower than the text),
// centred on the row of controls.
void small(std::string_view text, float width, std::optional<ImU32> color = std::nullopt) {
    widgets::align_text_to_row(ImGui::GetFrameHeight());
    if (color) ImGui::PushStyleColor(ImGuiCol_Text, *color);
    widgets::label_fitted(text, width, theme::TextStyle::Small);
    if (color) ImGui::PopStyleColor();
}

float small_width(std::string_view text) { return widgets::fitted_text_width(text, theme::TextStyle::Small); }

// A vertical separator: the line and an item spacing on either side.
float separator_width() { return ImGui::GetStyle().ItemSpacing.x * 2.0f + 1.0f; }

float checkbox_width(std::string_view label) {
    return ImGui::GetFrameHeight() + ImGui::GetStyle().ItemInnerSpacing.x + widgets::text_width(label);
}

}  // namespace

void status_bar_ui(AppState& app, widgets::UiContext& ui, const StatusSnapshot& snapshot) {
    // Every text of the bar in the small style, the controls' faces and
    // labels too: the controls are as high as small text in a frame, and
    // the labels and the focus-mode button sit on the same middle.
    widgets::ScopedTextStyle style(theme::TextStyle::Small);
    ImGui::AlignTextToFramePadding();
    if (!snapshot.present) {
        // Not even the focus-mode button: only the command leaves focus mode then.
        const std::string text = app.texts.tr("desktop.messages.noActiveTab");
        small(text, small_width(text));
        return;
    }
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    const std::string input = format_byte_size(byte_count(snapshot.input_bytes));
    const std::string output =
        snapshot.output_bytes != 0 ? "\xE2\x86\x92 " + format_byte_size(byte_count(snapshot.output_bytes)) : "";
    const std::string sort_label = app.texts.tr("parse.sortKeys");
    const std::string status = status_text(app, snapshot.status);
    const std::string error = snapshot.error_kind_name ? parse_error_text(app, snapshot) : "";
    const std::string focus = app.texts.tr("desktop.commands.focusMode");

    // Measured first: the controls keep their width, the title gives way
    // first (cut with "…"), then the parse error, then the status, so the
    // focus-mode button stays at the right end of the bar.
    float fixed = separator_width() + small_width(input) + separator_width() + kIndentWidth + spacing +
                  checkbox_width(sort_label) + separator_width();
    if (!output.empty()) fixed += spacing + small_width(output);
    if (!error.empty()) fixed += spacing;
    if (app.shell.focus_mode) fixed += spacing + widgets::small_button_width(focus);
    const float floor = ImGui::GetFontSize() * 2.0f;
    const std::vector<float> widths = widgets::shrink_in_order(
        {small_width(snapshot.title), error.empty() ? 0.0f : small_width(error), small_width(status)},
        ImGui::GetContentRegionAvail().x - fixed, floor);

    small(snapshot.title, widths[0]);
    widgets::vertical_separator();
    small(input, small_width(input));
    if (!output.empty()) {
        ImGui::SameLine();
        small(output, small_width(output));
    }
    widgets::vertical_separator();

    std::optional<std::size_t> chosen;
    ImGui::SetNextItemWidth(kIndentWidth);
    const std::string_view face = kIndentChoiceLabels[indent_choice_index(snapshot.indent)];
    if (widgets::begin_combo(kIndentId, face.data())) {
        {
            // The open list in the body style, like every menu.
            widgets::ScopedTextStyle body(theme::TextStyle::Body);
            indent_menu_ui(ui, snapshot.indent, chosen);
        }
        widgets::end_combo();
    }
    // Also the current entry: the settings are written and the tab formatted.
    if (chosen) choose_indent(app, *chosen);
    ImGui::SameLine();
    bool sort_keys = snapshot.sort_keys;
    if (widgets::checkbox(sort_label.c_str(), &sort_keys)) choose_sort_keys(app, sort_keys);
    widgets::vertical_separator();
    small(status, widths[2]);
    if (!error.empty()) {
        ImGui::SameLine();
        small(error, widths[1], theme::color_u32(theme::palette::error));
    }
    if (app.shell.focus_mode) {
        ImGui::SameLine();
        widgets::align_right(widgets::small_button_width(focus));
        focus_mode_button(app, app.shell.focus_mode);
    }
}

void indent_menu_ui(widgets::UiContext& ui, IndentStyle current, std::optional<std::size_t>& chosen) {
    const std::size_t selected = indent_choice_index(current);
    std::array<widgets::MenuEntry, kIndentChoiceLabels.size()> entries;
    for (std::size_t i = 0; i < entries.size(); ++i)
        entries[i] = {.text = kIndentChoiceLabels[i], .selected = i == selected};
    if (const std::optional<std::size_t> entry = widgets::menu_entries(ui, entries)) chosen = entry;
}

void focus_mode_button(const AppState& app, bool& focus) {
    const std::string text = app.texts.tr("desktop.commands.focusMode");
    if (widgets::small_button(text.c_str())) focus = false;
}

}  // namespace tl::app::shell
