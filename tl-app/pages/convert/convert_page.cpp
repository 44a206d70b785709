/*
 * Draws the convert page for the active tab: a heading, one wrapping row with the converter
 * drop-down and the convert button, a wrapping row with a label and control for each option of the
 * chosen converter, then the input and result columns. Every control's width is measured before it
 * is drawn, so that the wrap row can break lines before an item. An option gets a control only
 * when its stored value holds the alternative that matches the option's kind. The convert click
 * only sets a flag, and the conversion is submitted after the options have been drawn and edited
 * in the same frame.
 */
#include "pages/convert/convert_page.hpp"

#include <imgui.h>

#include <algorithm>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "pages/tool_frame/tool_frame.hpp"
#include "theme/icons.hpp"
#include "tl/app/pages/convert_page.hpp"
#include "tl/app/state/converter_choice.hpp"
#include "widgets/framed_items.hpp"
#include "widgets/layout.hpp"
#include "widgets/menus.hpp"
#include "widgets/text_field.hpp"

namespace tl::app::pages {

namespace {

using convert::ConverterInfo;
using convert::OptionKind;
using convert::OptionSpec;

// Text options get a fixed width because a free text value has no widest entry to measure.
constexpr float kTextOptionWidth = 120.0f;

// A drop-down wide enough for the widest of its entries.
float combo_width(float widest_entry) {
    // The frame height is the square arrow button at the combo's right; e.g. widest 100,
    // FramePadding.x 4, frame height 19 gives 100 + 8 + 19 = 127.
    return widest_entry + ImGui::GetStyle().FramePadding.x * 2.0f + ImGui::GetFrameHeight();
}

// The converter entries; choosing one resets the options unless it is the
// current converter.
void converter_items_ui(const AppState& app, widgets::UiContext& ui, Tab& tab) {
    // All labels are translated before any entry is built from them, so growing this vector cannot
    // move a string that an entry refers to.
    std::vector<std::string> labels;
    std::vector<widgets::MenuEntry> entries;
    labels.reserve(convert::CONVERTERS.size());
    for (const ConverterInfo& row : convert::CONVERTERS) labels.push_back(app.texts.tr(row.label_key));
    for (std::size_t i = 0; i < convert::CONVERTERS.size(); ++i) {
        // Entries stay index-aligned with CONVERTERS; the choice below relies on this.
        entries.push_back({.text = labels[i], .selected = convert::CONVERTERS[i].id == tab.converter_key});
    }
    if (const std::optional<std::size_t> chosen = widgets::menu_entries(ui, entries)) {
        // The chosen index is valid for CONVERTERS because entries was built one per converter, in
        // the same order.
        set_converter(tab, convert::CONVERTERS[*chosen].id);
    }
}

// The row label, the converter list and the convert button.
void convert_panel_ui(const AppState& app, widgets::UiContext& ui, Tab& tab, bool& requested) {
    const std::string title = app.texts.tr("convert.panelTitle");
    const std::string closed = converter_list_text(app, tab.converter_key);
    const std::string button = theme::icon_label_text(theme::Icon::Convert, app.texts.tr("actions.convert"));
    // The closed text is measured as well, since it need not equal any entry's label.
    float widest = widgets::text_width(closed);
    for (const ConverterInfo& row : convert::CONVERTERS)
        widest = std::max(widest, widgets::text_width(app.texts.tr(row.label_key)));
    const float list_width = combo_width(widest);

    // Each row.next call is given the width of the item drawn straight after it.
    widgets::WrapRow row;
    row.next(widgets::text_width(title));
    // Lowers the label's baseline to match the framed combo and button beside it.
    ImGui::AlignTextToFramePadding();
    widgets::label(title);
    row.next(list_width);
    ImGui::SetNextItemWidth(list_width);
    // The "##" prefix makes ImGui show no label and use the text only as the id.
    if (widgets::begin_combo("##tl-convert-converter", closed.c_str())) {
        converter_items_ui(app, ui, tab);
        widgets::end_combo();
    }
    row.next(widgets::button_width(button));
    // Only records the click; convert_page_ui submits after the options are drawn.
    if (widgets::button(button.c_str())) requested = true;
}

// The entries of a choice option; choosing one stores its value.
void option_choice_items_ui(const AppState& app, widgets::UiContext& ui, const OptionSpec& option, std::string& value) {
    std::vector<std::string> labels;
    std::vector<widgets::MenuEntry> entries;
    labels.reserve(option.choices.size());
    for (const convert::OptionChoice& choice : option.choices) labels.push_back(app.texts.tr(choice.label_key));
    for (std::size_t i = 0; i < option.choices.size(); ++i) {
        entries.push_back({.text = labels[i], .selected = option.choices[i].value == value});
    }
    if (const std::optional<std::size_t> chosen = widgets::menu_entries(ui, entries)) {
        // Copied into an owned string held in the tab's option map.
        value = std::string(option.choices[*chosen].value);
    }
}

// The width of an option's control, or nothing when the stored value does
// not suit the option's kind (the label then stands alone).
std::optional<float> control_width(const AppState& app, const OptionSpec& option, const convert::OptionValue& value) {
    switch (option.kind) {
        case OptionKind::Number:
            // A mismatched value yields no width, so option_control_ui, whose std::get would throw
            // on the wrong alternative, is never called for it.
            if (!std::holds_alternative<double>(value)) return std::nullopt;
            // Room for four digits plus padding on both sides; e.g. text 28 and padding 4 give 36.
            return widgets::text_width("0000") + ImGui::GetStyle().FramePadding.x * 2.0f;
        case OptionKind::Bool:
            if (!std::holds_alternative<bool>(value)) return std::nullopt;
            // A checkbox's box is a square of frame height.
            return ImGui::GetFrameHeight();
        case OptionKind::Select: {
            const auto* text = std::get_if<std::string>(&value);
            if (!text) return std::nullopt;
            float widest = widgets::text_width(choice_list_text(app, option, *text));
            for (const auto& choice : option.choices)
                widest = std::max(widest, widgets::text_width(app.texts.tr(choice.label_key)));
            return combo_width(widest);
        }
        case OptionKind::Text:
            if (!std::holds_alternative<std::string>(value)) return std::nullopt;
            return kTextOptionWidth;
    }
    // Reached only for a kind outside the four handled cases.
    return std::nullopt;
}

// One option's control, editing the stored value in place.
void option_control_ui(const AppState& app, widgets::UiContext& ui, const Tab& tab, const OptionSpec& option,
                       convert::OptionValue& value, float width) {
    // The option key goes into each widget id, so options of one converter do not share ImGui
    // state.
    const std::string key(option.key);
    ImGui::SetNextItemWidth(width);
    switch (option.kind) {
        case OptionKind::Number: {
            // DragScalar takes its bounds by pointer, hence these locals.
            const double min = option.range.min;
            const double max = option.range.max;
            // Typed values (Ctrl+click) are clamped as well as dragged ones.
            ImGui::DragScalar(("##tl-convert-number-" + key).c_str(), ImGuiDataType_Double, &std::get<double>(value),
                              1.0f, &min, &max, "%g", ImGuiSliderFlags_AlwaysClamp);
            widgets::frame_last_item();
            break;
        }
        // std::get cannot throw here: control_width gave a width only when the value holds a bool.
        case OptionKind::Bool: widgets::checkbox(("##tl-convert-check-" + key).c_str(), &std::get<bool>(value)); break;
        case OptionKind::Select: {
            std::string& text = std::get<std::string>(value);
            const std::string closed = choice_list_text(app, option, text);
            if (widgets::begin_combo(("##tl-convert-option-" + key).c_str(), closed.c_str())) {
                option_choice_items_ui(app, ui, option, text);
                widgets::end_combo();
            }
            break;
        }
        case OptionKind::Text: {
            widgets::FieldOptions options;
            options.width = width;
            // The id also carries the tab's id, so each tab's text field keeps its own editing
            // state.
            widgets::single_line_field(ui, "tl-convert-text-" + key + "-" + std::to_string(tab.id),
                                       std::get<std::string>(value), options);
            break;
        }
    }
}

// One label and one control per option of the converter, wrapping as a row.
void convert_options_ui(const AppState& app, widgets::UiContext& ui, const ConverterInfo& converter, Tab& tab) {
    widgets::WrapRow row;
    for (const OptionSpec& option : converter.options) {
        const std::string label = app.texts.tr(option.label_key);
        // An option with no stored value is shown as a bare label.
        const auto stored = tab.convert_options.find(option.key);
        const std::optional<float> width =
            stored == tab.convert_options.end() ? std::nullopt : control_width(app, option, stored->second);
        // A label and its control stay on one line.
        const float spacing = ImGui::GetStyle().ItemSpacing.x;
        const float control = width.value_or(0.0f);
        // Reserves label, gap and control as one item; e.g. label 50, spacing 8, control 36
        // reserve 94, so a break falls before the label, never between it and its control.
        row.next(widgets::text_width(label) + (width ? spacing + control : 0.0f));
        ImGui::AlignTextToFramePadding();
        widgets::label(label);
        if (!width) continue;
        ImGui::SameLine();
        // stored is valid here because a width exists only when the lookup found the key.
        option_control_ui(app, ui, tab, option, stored->second, control);
    }
}

}  // namespace

void convert_page_ui(AppState& app, widgets::UiContext& ui) {
    // Without an active tab the page draws nothing.
    Tab* tab = app.tabs.active();
    if (!tab) return;
    // A copy as shown: an action may change the tab.
    const std::string title = tab_title_label(*tab);
    tool_header_ui(title, app.texts.tr("tools.convert.description"));
    // Called before the options are looked up, so their values are ready when convert_options_ui
    // draws them.
    fill_default_options(*tab);

    bool requested = false;
    // The panel and options form one group, so the separator below starts under their lowest line.
    ImGui::BeginGroup();
    convert_panel_ui(app, ui, *tab, requested);
    if (const ConverterInfo* converter = convert::find_converter(tab->converter_key)) {
        convert_options_ui(app, ui, *converter, *tab);
    }
    ImGui::EndGroup();
    // Submitted only after the option controls ran, so this frame's option edits are included.
    if (requested) app.submit_convert();

    widgets::separator();
    tool_columns_ui(app, ui);
}

}  // namespace tl::app::pages
