#include "widgets/text_fit.hpp"

#include <imgui.h>

#include <vector>

#include "tl/app/lib/text_cut.hpp"
#include "tl/base/unicode.hpp"
#include "widgets/layout.hpp"

namespace tl::app::widgets {

namespace {

// Advances of the characters of a text in the current font; `starts` gets
// each character's first byte and, last, the text's size.
std::vector<float> char_advances(std::string_view text, std::vector<std::size_t>& starts) {
    const ImFont* font = ImGui::GetFont();
    const float scale = ImGui::GetFontSize() / font->FontSize;
    std::vector<float> advances;
    for (std::size_t pos = 0; pos < text.size();) {
        starts.push_back(pos);
        char32_t c = unicode::next_char(text, pos);
        // The toolkit draws what its 16-bit characters cannot hold as U+FFFD.
        if (c > 0xFFFF) c = 0xFFFD;
        advances.push_back(font->GetCharAdvance(static_cast<ImWchar>(c)) * scale);
    }
    starts.push_back(text.size());
    return advances;
}

bool blank(std::string_view text, std::size_t at) { return text[at] == ' ' || text[at] == '\t'; }

}  // namespace

std::string fit_text(std::string_view text, float width, TextCut cut) {
    std::vector<std::size_t> starts;
    const std::vector<float> advances = char_advances(text, starts);
    float total = 0.0f;
    for (float a : advances) total += a;
    if (total <= width) return std::string(text);
    const float budget = width - text_width(kEllipsis);
    const std::size_t n = advances.size();
    // The head takes what fits (half the room when the tail is kept).
    const float head_room = cut == TextCut::Middle ? budget * 0.5f : budget;
    std::size_t head = 0;
    float used = 0.0f;
    while (head < n && used + advances[head] <= head_room) used += advances[head++];
    while (head > 0 && blank(text, starts[head - 1])) used -= advances[--head];
    std::string out(text.substr(0, starts[head]));
    out += kEllipsis;
    if (cut == TextCut::Middle) {
        // The tail takes the rest of the room, so the file name's end shows.
        std::size_t tail = n;
        while (tail > head && used + advances[tail - 1] <= budget) used += advances[--tail];
        while (tail < n && blank(text, starts[tail])) ++tail;
        out += text.substr(starts[tail]);
    }
    return out;
}

}  // namespace tl::app::widgets
