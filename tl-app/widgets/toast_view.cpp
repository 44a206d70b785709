#include "widgets/toast_view.hpp"

#include <imgui.h>
// The toolkit's UTF-8 reader.
#include <imgui_internal.h>

#include <algorithm>
#include <string>
#include <vector>

#include "theme/fonts.hpp"
#include "theme/icons.hpp"
#include "theme/palette.hpp"
#include "theme/theme.hpp"
#include "tl/app/lib/text_cut.hpp"
#include "widgets/pixel_strokes.hpp"
#include "widgets/text_wrap.hpp"

namespace tl::app::widgets {
namespace {

theme::Icon kind_icon(ToastKind kind) {
    switch (kind) {
        case ToastKind::Info: return theme::Icon::Info;
        case ToastKind::Success: return theme::Icon::Success;
        case ToastKind::Error: return theme::Icon::Error;
    }
    return theme::Icon::Info;
}

const theme::ColorPair& kind_color(ToastKind kind) {
    switch (kind) {
        case ToastKind::Info: return theme::palette::text;
        case ToastKind::Success: return theme::palette::success;
        case ToastKind::Error: return theme::palette::error;
    }
    return theme::palette::text;
}

ImU32 packed(theme::Rgb rgb) { return IM_COL32(rgb.r, rgb.g, rgb.b, 255); }

}  // namespace

void show_toasts(const Toasts& toasts) {
    if (toasts.empty()) return;

    const bool dark = theme::dark_style_in_use();
    ImFont* font = theme::text_font(theme::TextStyle::Body);
    if (font == nullptr) font = ImGui::GetFont();
    // The atlas may hold the font at pixel size on a scaled desktop.
    const float size = font->FontSize * ImGui::GetIO().FontGlobalScale;
    const float wrap = kToastColumnWidth - 2.0f * kToastMarginX;
    const float gap = ImGui::GetStyle().ItemSpacing.y;

    struct Box {
        std::string text;
        std::vector<TextLine> lines;  // views into `text`
        ImVec2 size;
        ImU32 color;
    };
    // The texts first, the lines after: a line points into its box's text,
    // and a short text moves with its box (it lives inside the string), so
    // the boxes must not move once their lines are made.
    std::vector<Box> boxes;
    boxes.reserve(toasts.size());
    for (const Toast& toast : toasts.items()) {
        // A message is shown cut, as long labels are; the toast keeps it whole.
        const CutText shown = cut_chars(toast.message, kMaxLabelChars);
        Box& box = boxes.emplace_back();
        box.text = theme::icon_label_text(kind_icon(toast.kind), shown.head);
        if (shown.cut) box.text += kEllipsis;
        box.color = packed(kind_color(toast.kind).pick(dark));
    }
    float column_width = 0.0f;
    float column_height = 0.0f;
    for (Box& box : boxes) {
        box.lines = wrap_text_lines(*font, size, box.text, wrap);
        float text_width = 0.0f;
        for (const TextLine& line : box.lines) text_width = std::max(text_width, line.width);
        const float text_height = size * static_cast<float>(box.lines.size());
        box.size = ImVec2(text_width + 2.0f * kToastMarginX, text_height + 2.0f * kToastMarginY);
        column_width = std::max(column_width, box.size.x);
        column_height += box.size.y + (&box == &boxes.front() ? 0.0f : gap);
    }

    // Anchored to the whole window's bottom-right corner, over every panel,
    // on the foreground layer, which takes no input.
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    const ImVec2 corner(viewport->Pos.x + viewport->Size.x - kToastCornerOffset,
                        viewport->Pos.y + viewport->Size.y - kToastCornerOffset);
    ImDrawList* draw = ImGui::GetForegroundDrawList();
    const ImU32 fill = packed(theme::palette::surface.pick(dark));
    const ImU32 stroke = packed(theme::palette::stroke.pick(dark));
    float y = corner.y - column_height;
    const float x = corner.x - column_width;
    for (const Box& box : boxes) {
        const ImVec2 min(x, y);
        const ImVec2 max(x + box.size.x, y + box.size.y);
        draw->AddRectFilled(min, max, fill, kToastRounding);
        pixel_frame(draw, min, max, stroke, kToastRounding);
        float line_y = y + kToastMarginY;
        for (const TextLine& line : box.lines) {
            draw->AddText(font, size, ImVec2(x + kToastMarginX, line_y), box.color, line.text.data(),
                          line.text.data() + line.text.size());
            line_y += size;
        }
        y += box.size.y + gap;
    }
}

}  // namespace tl::app::widgets
