#include "widgets/text_fit.hpp"

#include <imgui.h>

#include <algorithm>

#include "tl/app/text_cut.hpp"
#include "widgets/layout.hpp"

namespace tl::app::widgets {

std::string fit_text_to_width(std::string_view text, float max_width) {
    if (text_width(text) <= max_width) return std::string(text);
    const float room = std::max(max_width - text_width(kEllipsis), 0.0f);
    const char* begin = text.data();
    const char* end = begin + text.size();
    // The toolkit stops before the first character that would cross the
    // width, on a character boundary.
    const char* stop = end;
    ImGui::GetFont()->CalcTextSizeA(ImGui::GetFontSize(), room, 0.0f, begin, end, &stop);
    while (stop > begin && (stop[-1] == ' ' || stop[-1] == '\t')) --stop;
    std::string out(begin, stop);
    out.append(kEllipsis);
    return out;
}

}  // namespace tl::app::widgets
