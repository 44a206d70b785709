#include "widgets/tree_view.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "tl/app/lib/text_cut.hpp"
#include "widgets/empty_dash.hpp"
#include "widgets/framed_items.hpp"
#include "widgets/glyph_label.hpp"
#include "widgets/layout.hpp"

namespace tl::app::widgets {

namespace {

// A small button showing a caller's fixed text (never user text), with an
// id of its own so equal texts do not clash.
bool small_button(std::string_view text, const char* id) {
    std::string label(text);
    label += "##";
    label += id;
    return widgets::small_button(label.c_str());
}

// The toggle of an expandable row: a frameless button holding a small
// triangle, pointing down (▾) when expanded and right (▸) when collapsed.
// It is drawn rather than written: few fonts carry those two characters.
bool toggle_button(bool expanded, float width, float height) {
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const bool clicked = ImGui::InvisibleButton("toggle", ImVec2(width, height));
    ImDrawList* draw = ImGui::GetWindowDrawList();
    if (ImGui::IsItemHovered()) {
        const ImGuiCol fill = ImGui::IsItemActive() ? ImGuiCol_ButtonActive : ImGuiCol_ButtonHovered;
        draw->AddRectFilled(at, ImGui::GetItemRectMax(), ImGui::GetColorU32(fill), ImGui::GetStyle().FrameRounding);
    }
    const float scale = 0.7f;
    const float size = ImGui::GetFontSize() * scale;
    const ImVec2 corner(at.x + (width - size) * 0.5f, at.y + (height - size) * 0.5f);
    ImGui::RenderArrow(draw, corner, ImGui::GetColorU32(ImGuiCol_Text), expanded ? ImGuiDir_Down : ImGuiDir_Right,
                       scale);
    return clicked;
}

}  // namespace

TreeViewAction tree_view(std::string_view id, std::uint64_t id_number, std::span<const TreeRow> rows,
                         const TreeViewLabels& labels) {
    TreeViewAction action;
    ImGui::PushID(id.data(), id.data() + id.size());
    ImGui::PushID(static_cast<int>(id_number));
    ImGui::PushID(static_cast<int>(id_number >> 32));
    action.expand_all = small_button(labels.expand_all, "expand-all");
    ImGui::SameLine();
    action.collapse_all = small_button(labels.collapse_all, "collapse-all");

    if (rows.empty()) {
        label(kEmptyDash);
    } else if (ImGui::BeginChild("tl-tree", ImVec2(0, 0), false, ImGuiWindowFlags_NoNav)) {
        const ImGuiStyle& style = ImGui::GetStyle();
        float row_height = 0;
        {
            ScopedTextStyle body(theme::TextStyle::Body);
            row_height = ImGui::GetTextLineHeight() + 4.0f;
        }
        const float pitch = row_height + style.ItemSpacing.y;
        const float copy_width = small_button_width(labels.copy_path);
        const float right = ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x;
        const ImU32 text_color = ImGui::GetColorU32(ImGuiCol_Text);
        const ImU32 weak_color = ImGui::GetColorU32(ImGuiCol_TextDisabled);
        // Measured once a frame: the key in the monospace style, the summary
        // in the body's.
        const FontMetrics body = current_font_metrics();
        const FontMetrics mono = [] {
            ScopedTextStyle monospace(theme::TextStyle::Monospace);
            return current_font_metrics();
        }();
        const float body_ellipsis = glyph_text_width(kEllipsis, body);
        const float mono_ellipsis = glyph_text_width(kEllipsis, mono);
        const float arrow_width = std::max(kTreeArrowRoom, ImGui::GetFontSize());
        // Content coordinates of the first row (the start position the
        // toolkit reports is already scrolled).
        const ImVec2 start(ImGui::GetCursorStartPos().x + ImGui::GetScrollX(),
                           ImGui::GetCursorStartPos().y + ImGui::GetScrollY());
        ImGui::Dummy(ImVec2(0, static_cast<float>(rows.size()) * pitch));
        const double top = ImGui::GetScrollY();
        const double bottom = top + ImGui::GetWindowHeight();
        const auto count = static_cast<double>(rows.size());
        const auto first = static_cast<std::size_t>(std::clamp(std::floor(top / pitch), 0.0, count));
        const auto last = static_cast<std::size_t>(std::clamp(std::ceil(bottom / pitch) + 1.0, 0.0, count));
        for (std::size_t i = first; i < last; ++i) {
            const TreeRow& row = rows[i];
            ImGui::PushID(static_cast<int>(i));
            ImGui::SetCursorPos(
                ImVec2(start.x + static_cast<float>(row.depth) * kTreeIndent, start.y + static_cast<float>(i) * pitch));
            // The leaf's room is as wide as the toggle, so labels line up.
            if (row.expandable) {
                if (toggle_button(row.expanded, arrow_width, ImGui::GetTextLineHeight())) action.toggle = i;
            } else {
                ImGui::Dummy(ImVec2(arrow_width, 0));
            }
            ImGui::SameLine();
            // The copy button stays in view: the key, then the summary, give
            // way first, cut with "…".
            const float gap = style.ItemSpacing.x;
            const float room = right - ImGui::GetCursorScreenPos().x - copy_width - gap;
            const CutText key = cut_chars(row.label, kMaxLabelChars);
            const float head_width = glyph_text_width(key.head, mono);
            const float key_width = head_width + (key.cut ? mono_ellipsis : 0.0f);
            const float summary_width = glyph_text_width(row.summary, body);
            const bool whole = key_width + gap + summary_width <= room;
            const bool key_whole = whole || key_width + gap + body_ellipsis <= room;
            {
                ScopedTextStyle monospace(theme::TextStyle::Monospace);
                // A key of thousands of characters is cut at its label limit
                // first; the room may cut it further.
                glyph_label(key.head, head_width, text_color, key_whole ? -1.0f : std::max(0.0f, room), mono);
                if (key.cut && key_whole) {
                    ImGui::SameLine(0, 0);
                    glyph_label(kEllipsis, text_color, -1.0f, mono);
                }
            }
            if (key_whole) {
                ImGui::SameLine();
                glyph_label(row.summary, summary_width, weak_color,
                            whole ? -1.0f : std::max(0.0f, room - key_width - gap), body);
            }
            ImGui::SameLine();
            if (small_button(labels.copy_path, "copy")) action.copy = i;
            ImGui::PopID();
        }
    }
    if (!rows.empty()) ImGui::EndChild();
    ImGui::PopID();
    ImGui::PopID();
    ImGui::PopID();
    return action;
}

}  // namespace tl::app::widgets
