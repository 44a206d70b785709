#include "shell/status_bar.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>

#include "theme/palette.hpp"
#include "theme/theme.hpp"
#include "tl/app/byte_size.hpp"
#include "widgets/layout.hpp"
#include "widgets/framed_items.hpp"

namespace tl::app::shell {

namespace {

constexpr float kIndentWidth = 72.0f;
constexpr const char* kIndentId = "##tl-indent";

// Small text, centred on the row of full-height controls.
void small(std::string_view text, std::optional<ImU32> color = std::nullopt) {
    const float row = ImGui::GetFrameHeight();
    widgets::ScopedTextStyle style(theme::TextStyle::Small);
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    window->DC.CurrLineTextBaseOffset =
        std::max(window->DC.CurrLineTextBaseOffset, (row - ImGui::GetFontSize()) * 0.5f);
    if (color) {
        widgets::label_colored(text, *color);
    } else {
        widgets::label(text);
    }
}

}  // namespace

void status_bar_ui(AppState& app, const StatusSnapshot& snapshot) {
    ImGui::AlignTextToFramePadding();
    if (!snapshot.present) {
        // Not even the focus-mode button: only the command leaves focus mode then.
        small(app.tr("desktop.messages.noActiveTab"));
        return;
    }
    small(snapshot.title);
    widgets::vertical_separator();
    small(format_byte_size(byte_count(snapshot.input_bytes)));
    if (snapshot.output_bytes != 0) {
        ImGui::SameLine();
        small("\xE2\x86\x92 " + format_byte_size(byte_count(snapshot.output_bytes)));
    }
    widgets::vertical_separator();

    std::optional<std::size_t> chosen;
    ImGui::SetNextItemWidth(kIndentWidth);
    const std::string_view face = kIndentChoiceLabels[indent_choice_index(snapshot.indent)];
    if (widgets::begin_combo(kIndentId, face.data())) {
        indent_menu_ui(snapshot.indent, chosen);
        widgets::end_combo();
    }
    // Also the current entry: the settings are written and the tab formatted.
    if (chosen) choose_indent(app, *chosen);
    ImGui::SameLine();
    bool sort_keys = snapshot.sort_keys;
    const std::string sort_label = app.tr("parse.sortKeys");
    if (widgets::checkbox(sort_label.c_str(), &sort_keys)) choose_sort_keys(app, sort_keys);
    widgets::vertical_separator();
    small(status_text(app, snapshot.status));
    if (snapshot.error_kind_name) {
        ImGui::SameLine();
        small(parse_error_text(app, snapshot), theme::color_u32(theme::palette::error));
    }
    if (app.focus_mode) {
        ImGui::SameLine();
        widgets::align_right(widgets::small_button_width(app.tr("desktop.commands.focusMode")));
        focus_mode_button(app, app.focus_mode);
    }
}

void indent_menu_ui(IndentStyle current, std::optional<std::size_t>& chosen) {
    const std::size_t selected = indent_choice_index(current);
    for (std::size_t i = 0; i < kIndentChoiceLabels.size(); ++i) {
        if (widgets::selectable(kIndentChoiceLabels[i].data(), i == selected)) chosen = i;
    }
}

void focus_mode_button(const AppState& app, bool& focus) {
    const std::string text = app.tr("desktop.commands.focusMode");
    if (widgets::small_button(text.c_str())) focus = false;
}

}  // namespace tl::app::shell
