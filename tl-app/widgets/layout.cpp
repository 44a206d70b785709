#include "widgets/layout.hpp"

#include <imgui_internal.h>

#include <algorithm>

#include "theme/fonts.hpp"
#include "widgets/glyph_wishes.hpp"
#include "widgets/text_wrap.hpp"

namespace tl::app::widgets {

namespace {

// The visible part of a label: ImGui hides what follows "##".
std::string_view visible(std::string_view label) {
    const std::size_t hidden = label.find("##");
    return hidden == std::string_view::npos ? label : label.substr(0, hidden);
}

}  // namespace

float text_width(std::string_view text) {
    return ImGui::CalcTextSize(text.data(), text.data() + text.size()).x;
}

float button_width(std::string_view label) {
    return text_width(visible(label)) + ImGui::GetStyle().FramePadding.x * 2.0f;
}

float small_button_width(std::string_view label) { return button_width(label); }

float row_width(std::initializer_list<float> widths) {
    float total = 0;
    for (float w : widths) total += w;
    if (widths.size() > 1) total += ImGui::GetStyle().ItemSpacing.x * static_cast<float>(widths.size() - 1);
    return total;
}

void align_right(float total_width) {
    const float right = ImGui::GetWindowContentRegionMax().x;
    const float x = std::max(ImGui::GetCursorPosX(), right - total_width);
    ImGui::SetCursorPosX(x);
}

std::vector<float> shrink_in_order(std::vector<float> wanted, float budget, float floor) {
    float over = -budget;
    for (float w : wanted) over += w;
    for (float& w : wanted) {
        if (over <= 0) break;
        const float cut = std::min(over, std::max(w - floor, 0.0f));
        w -= cut;
        over -= cut;
    }
    return wanted;
}

WrapRow::WrapRow() : right_(ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x) {}

void WrapRow::next(float width) {
    if (first_) {
        first_ = false;
        return;
    }
    ImGui::SameLine();
    const float x = ImGui::GetCursorScreenPos().x;
    if (x + width > right_) ImGui::NewLine();
}

void label(std::string_view text) {
    wish_missing_glyphs(text);
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
}

void label_colored(std::string_view text, ImU32 color) {
    ImGui::PushStyleColor(ImGuiCol_Text, color);
    label(text);
    ImGui::PopStyleColor();
}

void label_styled(std::string_view text, theme::TextStyle style) {
    ScopedTextStyle font(style);
    label(text);
}

void label_weak(std::string_view text) {
    label_colored(text, ImGui::GetColorU32(ImGuiCol_TextDisabled));
}

void label_wrapped(std::string_view text) {
    const float width = std::max(ImGui::GetContentRegionAvail().x, 1.0f);
    for (const TextLine& line : wrap_text_lines(*ImGui::GetFont(), ImGui::GetFontSize(), text, width)) label(line.text);
}

void label_centered(std::string_view text) {
    const ImVec2 size = ImGui::CalcTextSize(text.data(), text.data() + text.size());
    const ImVec2 avail = ImGui::GetContentRegionAvail();
    const ImVec2 at = ImGui::GetCursorPos();
    ImGui::SetCursorPos(ImVec2(at.x + std::max(0.0f, (avail.x - size.x) * 0.5f),
                               at.y + std::max(0.0f, (avail.y - size.y) * 0.5f)));
    label(text);
}

void vertical_separator(float before, float after) {
    ImGui::SameLine(0.0f, before);
    ImGui::SeparatorEx(ImGuiSeparatorFlags_Vertical);
    ImGui::SameLine(0.0f, after);
}

void align_text_to_row(float row_height) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    window->DC.CurrLineTextBaseOffset =
        std::max(window->DC.CurrLineTextBaseOffset, (row_height - ImGui::GetFontSize()) * 0.5f);
}

ScopedTextStyle::ScopedTextStyle(theme::TextStyle style) {
    if (ImFont* font = theme::text_font(style)) {
        ImGui::PushFont(font);
        pushed_ = true;
    }
}

ScopedTextStyle::~ScopedTextStyle() {
    if (pushed_) ImGui::PopFont();
}

}  // namespace tl::app::widgets
