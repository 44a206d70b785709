/*
 * Layout helpers over ImGui: label and row widths, right alignment, shrinking widths to a budget,
 * wrapping and vertically centred rows, labels that wish for missing glyphs before drawing, and
 * separators on whole pixels. Several helpers write the current window's cursor and line state
 * directly, so they must run between the window's items in layout order. ScopedTextStyle pushes a
 * theme font for its lifetime.
 */
#include "widgets/layout.hpp"

#include <imgui_internal.h>

#include <algorithm>
#include <cmath>

#include "theme/fonts.hpp"
#include "widgets/glyph_wishes.hpp"
#include "widgets/pixel_strokes.hpp"
#include "widgets/text_wrap.hpp"

namespace tl::app::widgets {

namespace {

// The visible part of a label: ImGui hides what follows "##".
std::string_view visible(std::string_view label) {
    // Only the first "##" counts: "Save##file" shows "Save".
    const std::size_t hidden = label.find("##");
    return hidden == std::string_view::npos ? label : label.substr(0, hidden);
}

}  // namespace

float text_width(std::string_view text) { return ImGui::CalcTextSize(text.data(), text.data() + text.size()).x; }

float button_width(std::string_view label) {
    return text_width(visible(label)) + ImGui::GetStyle().FramePadding.x * 2.0f;
}

float small_button_width(std::string_view label) { return button_width(label); }

float row_width(std::initializer_list<float> widths) {
    float total = 0;
    for (float w : widths) total += w;
    // Spacing falls only between items: widths 50, 30 and 20 with spacing 8 give 100 + 16 = 116.
    if (widths.size() > 1) total += ImGui::GetStyle().ItemSpacing.x * static_cast<float>(widths.size() - 1);
    return total;
}

void align_right(float total_width) {
    const float right = ImGui::GetWindowContentRegionMax().x;
    // Never moves the cursor left: a row wider than the room left starts at the current x.
    const float x = std::max(ImGui::GetCursorPosX(), right - total_width);
    ImGui::SetCursorPosX(x);
}

std::vector<float> shrink_in_order(std::vector<float> wanted, float budget, float floor) {
    // over is the total minus the budget. Widths are cut in list order, each no lower than floor,
    // until over reaches zero. Example: 100 and 80 with budget 120 and floor 30 give over 60, so
    // the first becomes 40. Widths already below floor stay as they are, and an unreachable budget
    // leaves every width at floor or below.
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

HeadingRowFit fit_heading_row(float heading, float controls, float shrinkable, float room, float spacing) {
    HeadingRowFit fit;
    shrinkable = std::max(shrinkable, 0.0f);
    // over is how far heading, spacing and controls exceed the room. If the shrinkable part can
    // absorb it, only that is cut. Otherwise the controls go below, cut by how far they alone
    // exceed the room, within 0 to shrinkable. Example: heading 100, spacing 8, controls 200, room
    // 250, shrinkable 40 give over 58, so the controls go below with cut 0.
    const float over = heading + spacing + controls - room;
    if (over <= 0) return fit;
    if (over <= shrinkable) {
        fit.field_cut = over;
        return fit;
    }
    fit.controls_below = true;
    fit.field_cut = std::clamp(controls - room, 0.0f, shrinkable);
    return fit;
}

// The screen x of the content region's right edge, taken once at construction.
WrapRow::WrapRow() : right_(ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x) {}

void WrapRow::next(float width) {
    if (first_) {
        first_ = false;
        return;
    }
    ImGui::SameLine();
    const float x = ImGui::GetCursorScreenPos().x;
    // The first item never wraps, and an item wider than the whole row still overflows after its
    // new line.
    if (x + width > right_) ImGui::NewLine();
}

void label(std::string_view text) {
    // Wished before drawing, so missing characters can reach the atlas for a later frame.
    // TextUnformatted never reads the text as a format.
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

void label_weak(std::string_view text) { label_colored(text, ImGui::GetColorU32(ImGuiCol_TextDisabled)); }

void label_wrapped(std::string_view text) {
    const float width = std::max(ImGui::GetContentRegionAvail().x, 1.0f);
    // Each wrapped line becomes its own label item.
    for (const TextLine& line : wrap_text_lines(*ImGui::GetFont(), ImGui::GetFontSize(), text, width)) label(line.text);
}

void label_on_baseline(std::string_view text, theme::TextStyle style, theme::TextStyle row_style) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    if (window->SkipItems) return;
    const ImFont* row_font = theme::text_font(row_style);
    if (row_font == nullptr) row_font = ImGui::GetFont();
    ScopedTextStyle font(style);
    const ImFont* own = ImGui::GetFont();
    // Each font draws its glyphs on the baseline at its ascent below the
    // line's top; both ascents fall on whole pixels.
    const float lower = std::max(std::round(row_font->Ascent) - std::round(own->Ascent), 0.0f);
    const ImVec2 size = ImGui::CalcTextSize(text.data(), text.data() + text.size());
    const ImVec2 at = window->DC.CursorPos;
    // At least as tall as the row font's size, so the line keeps the row's height.
    const ImRect box(at, ImVec2(at.x + size.x, at.y + std::max(size.y + lower, row_font->FontSize)));
    ImGui::ItemSize(box);
    if (!ImGui::ItemAdd(box, 0)) return;
    wish_missing_glyphs(text);
    ImGui::RenderText(ImVec2(at.x, at.y + lower), text.data(), text.data() + text.size(), false);
}

void label_centered(std::string_view text) {
    const ImVec2 size = ImGui::CalcTextSize(text.data(), text.data() + text.size());
    const ImVec2 avail = ImGui::GetContentRegionAvail();
    const ImVec2 at = ImGui::GetCursorPos();
    ImGui::SetCursorPos(
        ImVec2(at.x + std::max(0.0f, (avail.x - size.x) * 0.5f), at.y + std::max(0.0f, (avail.y - size.y) * 0.5f)));
    label(text);
}

void separator() {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    if (window->SkipItems) return;
    const float pixel = pixel_size();
    // One pixel high on a whole pixel, spanning the whole window width rather than the content
    // region.
    const float y = pixel_floor(window->DC.CursorPos.y);
    const float x1 = window->Pos.x;
    const float x2 = window->Pos.x + window->Size.x;
    ImGui::ItemSize(ImVec2(0.0f, pixel));
    if (ImGui::ItemAdd(ImRect(x1, y, x2, y + pixel), 0)) {
        pixel_hline(window->DrawList, x1, x2, y, ImGui::GetColorU32(ImGuiCol_Separator));
    }
}

void vertical_separator(float before, float after) {
    ImGui::SameLine(0.0f, before);
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    if (!window->SkipItems) {
        // The line on whole pixels, one pixel wide, spanning the line so far;
        // the next item starts on a pixel edge too.
        const float x = pixel_round(window->DC.CursorPos.x);
        const float pixel = pixel_size();
        const float top = window->DC.CursorPos.y;
        const float bottom = top + window->DC.CurrLineSize.y;
        // Advances the cursor to the pixel edge after the line, which also absorbs the rounding of
        // x.
        ImGui::ItemSize(ImVec2(x + pixel - window->DC.CursorPos.x, 0.0f));
        if (ImGui::ItemAdd(ImRect(x, top, x + pixel, bottom), 0)) {
            pixel_vline(window->DrawList, x, top, bottom, ImGui::GetColorU32(ImGuiCol_Separator));
        }
    }
    ImGui::SameLine(0.0f, after);
}

void align_text_to_row(float row_height) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    // Centres the current font's text in a row of the given height without undoing a larger offset
    // set by an earlier item. Example: row 24 with font 16 gives 4.
    window->DC.CurrLineTextBaseOffset =
        std::max(window->DC.CurrLineTextBaseOffset, (row_height - ImGui::GetFontSize()) * 0.5f);
}

CentredRow::CentredRow(float height) : top_(ImGui::GetCursorScreenPos().y), height_(height) {}

void CentredRow::next(float item_height, float spacing) {
    if (!first_) ImGui::SameLine(0.0f, spacing);
    first_ = false;
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    // Centres each item in the row's height, rounded to whole pixels. Items taller than the row
    // start at its top.
    window->DC.CursorPos.y = top_ + pixel_round(std::max(height_ - item_height, 0.0f) * 0.5f);
    // Text is drawn at the cursor itself, not lowered to a baseline.
    window->DC.CurrLineTextBaseOffset = 0.0f;
}

CentredRow::~CentredRow() {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    const float bottom = top_ + height_;
    // Ends the row by hand: the cursor returns to the line's start x, one row height plus item
    // spacing below the top, and the line state is reset.
    window->DC.CursorPos.x = IM_FLOOR(window->Pos.x + window->DC.Indent.x + window->DC.ColumnsOffset.x);
    window->DC.CursorPos.y = IM_FLOOR(bottom + ImGui::GetStyle().ItemSpacing.y);
    window->DC.CursorMaxPos.y = std::max(window->DC.CursorMaxPos.y, bottom);
    window->DC.PrevLineSize.y = height_;
    window->DC.CurrLineSize.y = 0.0f;
    window->DC.PrevLineTextBaseOffset = 0.0f;
    window->DC.CurrLineTextBaseOffset = 0.0f;
}

float text_line_height(theme::TextStyle style) {
    ScopedTextStyle font(style);
    // The scoped font is popped on return, so the caller's font is unchanged.
    return ImGui::GetTextLineHeight();
}

float frame_height(theme::TextStyle style) {
    ScopedTextStyle font(style);
    return ImGui::GetFrameHeight();
}

ScopedTextStyle::ScopedTextStyle(theme::TextStyle style) {
    // A style without a font leaves the current font in place, and the destructor pops only what
    // was pushed.
    if (ImFont* font = theme::text_font(style)) {
        ImGui::PushFont(font);
        pushed_ = true;
    }
}

ScopedTextStyle::~ScopedTextStyle() {
    if (pushed_) ImGui::PopFont();
}

}  // namespace tl::app::widgets
