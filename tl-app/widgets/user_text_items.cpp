#include "widgets/user_text_items.hpp"

#include <imgui_internal.h>

#include <algorithm>
#include <string>

#include "widgets/framed_items.hpp"
#include "widgets/glyph_wishes.hpp"
#include "widgets/layout.hpp"
#include "widgets/pixel_strokes.hpp"
#include "widgets/text_fit.hpp"

namespace tl::app::widgets {

bool selectable_text(const char* id, std::string_view text, bool selected, bool fill_row) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    // Where the toolkit puts a selectable's text (on whole pixels, like the
    // item): the line's text baseline.
    window->DC.CursorPos = ImVec2(pixel_round(window->DC.CursorPos.x), pixel_round(window->DC.CursorPos.y));
    ImVec2 text_pos = window->DC.CursorPos;
    text_pos.y += window->DC.CurrLineTextBaseOffset;
    // A zero width would mean "fill the row": an empty text keeps a sliver.
    const float width = std::max(text_width(text), 1.0f);
    const ImGuiSelectableFlags flags = fill_row ? ImGuiSelectableFlags_SpanAvailWidth : 0;
    const bool clicked = selectable(id, selected, flags, ImVec2(width, 0.0f));
    if (ImGui::IsItemVisible() && !text.empty()) {
        wish_missing_glyphs(text);
        window->DrawList->AddText(text_pos, item_text_color(selected), text.data(), text.data() + text.size());
    }
    return clicked;
}

void combo_face(std::string_view text) {
    if (text.empty() || !ImGui::IsItemVisible()) return;
    const ImGuiStyle& style = ImGui::GetStyle();
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    const float arrow = ImGui::GetFrameHeight();
    const ImVec4 clip(min.x, min.y, std::max(min.x, max.x - arrow - style.FramePadding.x * 0.5f), max.y);
    const ImVec2 at(min.x + style.FramePadding.x, min.y + style.FramePadding.y);
    // A name longer than the face ends with "…" before the arrow.
    const std::string shown = fit_text(text, clip.z - at.x);
    wish_missing_glyphs(shown);
    ImGui::GetWindowDrawList()->AddText(ImGui::GetFont(), ImGui::GetFontSize(), at, ImGui::GetColorU32(ImGuiCol_Text),
                                        shown.data(), shown.data() + shown.size(), 0.0f, &clip);
}

}  // namespace tl::app::widgets
