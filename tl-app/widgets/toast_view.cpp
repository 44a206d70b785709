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

// Chinese, Japanese and Korean text has no blanks between words: a line may
// break before or after any of these characters.
bool breaks_around(unsigned int c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF);
}

}  // namespace

std::vector<ToastLine> wrap_toast_text(const ImFont& font, float size, std::string_view text, float width) {
    // The toolkit's own wrapping breaks only at blanks and punctuation, so
    // a Chinese message would leave its icon alone on the first line.
    const float scale = size / font.FontSize;
    std::vector<ToastLine> lines;
    std::size_t start = 0;
    float line_width = 0.0f;     // up to here, blanks included
    float visible_width = 0.0f;  // up to the last character that is not blank
    // Where a new line may start, the width before it and the visible width
    // of the line that would end there.
    std::size_t last_break = std::string_view::npos;
    float break_offset = 0.0f;
    float break_visible = 0.0f;
    auto mark_break = [&](std::size_t at) {
        last_break = at;
        break_offset = line_width;
        break_visible = visible_width;
    };
    auto push = [&](std::size_t end, float w) { lines.push_back({text.substr(start, end - start), w}); };
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    for (const char* p = begin; p < end;) {
        unsigned int c = 0;
        const int length = std::max(ImTextCharFromUtf8(&c, p, end), 1);
        const auto at = static_cast<std::size_t>(p - begin);
        const auto next = std::min(at + static_cast<std::size_t>(length), text.size());
        p = begin + next;
        if (c == '\n') {
            push(at, visible_width);
            start = next;
            line_width = visible_width = 0.0f;
            last_break = std::string_view::npos;
            continue;
        }
        const bool blank = c == ' ' || c == '\t' || c == 0x3000;
        if (breaks_around(c) && at > start) mark_break(at);
        const float advance = font.GetCharAdvance(static_cast<ImWchar>(c <= 0xFFFF ? c : 0xFFFD)) * scale;
        // Blanks at a line's end take no room.
        if (!blank && line_width + advance > width && at > start) {
            if (last_break != std::string_view::npos && last_break > start) {
                push(last_break, break_visible);
                start = last_break;
                line_width -= break_offset;
                visible_width = std::max(visible_width - break_offset, 0.0f);
            } else {
                // A word longer than the line is cut where it overflows.
                push(at, visible_width);
                start = at;
                line_width = visible_width = 0.0f;
            }
            last_break = std::string_view::npos;
        }
        line_width += advance;
        if (!blank) visible_width = line_width;
        if (blank || breaks_around(c)) mark_break(next);
    }
    push(text.size(), visible_width);
    return lines;
}

void show_toasts(Toasts& toasts, Instant now, Host& host) {
    if (toasts.empty()) return;
    if (!toasts.expire(now)) return;

    const bool dark = theme::dark_style_in_use();
    ImFont* font = theme::text_font(theme::TextStyle::Body);
    if (font == nullptr) font = ImGui::GetFont();
    // The atlas may hold the font at pixel size on a scaled desktop.
    const float size = font->FontSize * ImGui::GetIO().FontGlobalScale;
    const float wrap = kToastColumnWidth - 2.0f * kToastMarginX;
    const float gap = ImGui::GetStyle().ItemSpacing.y;

    struct Box {
        std::string text;
        std::vector<ToastLine> lines;
        ImVec2 size;
        ImU32 color;
    };
    std::vector<Box> boxes;
    float column_width = 0.0f;
    float column_height = 0.0f;
    for (const Toast& toast : toasts.items()) {
        Box box;
        box.text = theme::icon_label_text(kind_icon(toast.kind), toast.message);
        box.lines = wrap_toast_text(*font, size, box.text, wrap);
        float text_width = 0.0f;
        for (const ToastLine& line : box.lines) text_width = std::max(text_width, line.width);
        const float text_height = size * static_cast<float>(box.lines.size());
        box.size = ImVec2(text_width + 2.0f * kToastMarginX, text_height + 2.0f * kToastMarginY);
        box.color = packed(kind_color(toast.kind).pick(dark));
        column_width = std::max(column_width, box.size.x);
        column_height += box.size.y + (boxes.empty() ? 0.0f : gap);
        boxes.push_back(std::move(box));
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
        draw->AddRect(min, max, stroke, kToastRounding, 0, theme::kStrokeWidth);
        float line_y = y + kToastMarginY;
        for (const ToastLine& line : box.lines) {
            draw->AddText(font, size, ImVec2(x + kToastMarginX, line_y), box.color, line.text.data(),
                          line.text.data() + line.text.size());
            line_y += size;
        }
        y += box.size.y + gap;
    }
    host.request_repaint_after(Toasts::kRefresh);
}

}  // namespace tl::app::widgets
