#include "widgets/text_wrap.hpp"

#include <imgui_internal.h>

#include <algorithm>

#include "theme/fonts.hpp"
#include "widgets/text_chars.hpp"

namespace tl::app::widgets {

std::vector<TextLine> wrap_text_lines(const ImFont& font, float size, std::string_view text, float width) {
    const float scale = size / font.FontSize;
    std::vector<TextLine> lines;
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
    unsigned int previous = 0;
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
        if (at > start && breaks_between(previous, c)) mark_break(at);
        previous = c;
        const float advance = font.GetCharAdvance(c <= 0xFFFF ? static_cast<ImWchar>(c) : theme::kBoxCharacter) * scale;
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
    }
    push(text.size(), visible_width);
    return lines;
}

}  // namespace tl::app::widgets
