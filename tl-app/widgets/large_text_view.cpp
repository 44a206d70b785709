#include "widgets/large_text_view.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "theme/theme.hpp"
#include "tl/app/lib/text_cut.hpp"
#include "widgets/empty_dash.hpp"
#include "widgets/glyph_draw.hpp"
#include "widgets/layout.hpp"
#include "widgets/selection_box.hpp"
#include "widgets/text_layout.hpp"

namespace tl::app::widgets {

using unicode::is_utf8_continuation;

namespace {

// The toolkit keeps scroll positions and window sizes in floats, which stop
// counting single points past 2^24. A text taller or wider than this is
// shown through a scroll range of this size, mapped onto the text.
constexpr float kMaxExtent = 4'194'304.0f;  // 2^22: half-point steps

struct Axis {
    double size;  // the text's extent
    float view;   // the visible part

    bool mapped() const { return size > kMaxExtent; }
    float extent() const { return mapped() ? kMaxExtent : static_cast<float>(size); }
    // Scroll position to text position and back.
    double to_text(float scroll) const {
        if (!mapped()) return scroll;
        const double range = extent() - view;
        return range > 0 ? scroll / range * (size - view) : 0;
    }
    float to_scroll(double position) const {
        position = std::clamp(position, 0.0, std::max(0.0, size - view));
        if (!mapped()) return static_cast<float>(position);
        const double range = size - view;
        return range > 0 ? static_cast<float>(position / range * (extent() - view)) : 0.0f;
    }
};

// The toolkit floors the scroll positions it keeps, and through a mapped
// range one point of scroll spans many points of text: the text position is
// kept to the point in the view's own storage (as two floats), and taken
// from the toolkit's scroll only when that has moved on its own (a drag of
// the scroll bar).
struct PositionKeys {
    ImGuiID high;
    ImGuiID low;
    explicit PositionKeys(const char* name)
        : high(ImGui::GetID(name)), low(ImGui::GetID(std::string(name).append("-low").c_str())) {}
};

double kept_position(const Axis& axis, float scroll, const PositionKeys& keys) {
    const ImGuiStorage* storage = ImGui::GetStateStorage();
    const float high = storage->GetFloat(keys.high, -1.0f);
    const double kept = static_cast<double>(high) + storage->GetFloat(keys.low, 0.0f);
    if (high >= 0 && std::fabs(axis.to_scroll(kept) - scroll) < 1.0f) return kept;
    return axis.to_text(scroll);
}

void keep_position(double position, const PositionKeys& keys) {
    ImGuiStorage* storage = ImGui::GetStateStorage();
    const auto high = static_cast<float>(position);
    storage->SetFloat(keys.high, high);
    storage->SetFloat(keys.low, static_cast<float>(position - high));
}

}  // namespace

std::vector<TextPiece> visible_pieces(std::string_view text, std::span<const std::uint32_t> starts,
                                      std::optional<std::size_t> error_line, const TextViewport& view) {
    std::vector<TextPiece> pieces;
    if (starts.empty() || view.pitch <= 0 || view.advance <= 0) return pieces;
    const double rows = static_cast<double>(starts.size());
    const auto first = static_cast<std::size_t>(std::clamp(std::floor(view.top / view.pitch), 0.0, rows));
    const auto last =
        static_cast<std::size_t>(std::clamp(std::ceil((view.top + view.height) / view.pitch) + 1, 0.0, rows));
    // Columns in view, and a margin: characters wider than one column
    // (CJK in a monospace font) take fewer of them than bytes.
    const auto first_column = static_cast<std::size_t>(std::max(0.0, std::floor(view.left / view.advance)));
    const auto columns = static_cast<std::size_t>(std::ceil(view.width / view.advance)) + 2;
    for (std::size_t line = first; line < last; ++line) {
        std::string_view row = line_text(text, starts, line);
        TextPiece piece;
        piece.line = line;
        piece.y = static_cast<double>(line) * view.pitch - view.top;
        piece.error = error_line && *error_line == line + 1;
        // A row that ends left of the view is out of sight (no character
        // is narrower than a column).
        if (row.empty() || static_cast<double>(row.size()) * view.advance <= view.left) continue;
        if (row.size() > kWholeLineBytes) {
            std::size_t begin = std::min(first_column, row.size());
            while (begin < row.size() && is_utf8_continuation(row[begin])) ++begin;
            std::size_t end = std::min(row.size(), begin + columns * 4);
            while (end < row.size() && end > begin && is_utf8_continuation(row[end])) --end;
            piece.column = begin;
            row = row.substr(begin, end - begin);
        }
        piece.bytes = row;
        piece.x = static_cast<double>(piece.column) * view.advance - view.left;
        pieces.push_back(piece);
    }
    return pieces;
}

TextViewport viewport_showing(std::span<const std::uint32_t> starts, std::size_t offset, TextViewport view) {
    if (starts.empty() || view.pitch <= 0 || view.advance <= 0) return view;
    const auto after = std::upper_bound(starts.begin(), starts.end(), offset);
    const auto line = static_cast<std::size_t>(std::max<std::ptrdiff_t>(after - starts.begin() - 1, 0));
    const double y = static_cast<double>(line) * view.pitch;
    if (y < view.top || y + view.pitch > view.top + view.height) {
        view.top = std::max(0.0, y - (view.height - view.pitch) * 0.5);
    }
    const double x = static_cast<double>(offset - starts[line]) * view.advance;
    if (x < view.left || x + view.advance > view.left + view.width) {
        view.left = std::max(0.0, x - view.width / 3.0);
    }
    return view;
}

void large_text_view(std::string_view id, std::uint64_t id_number, const LargeText& text) {
    if (text.text.empty() || text.lines == nullptr) {
        label(kEmptyDash);
        return;
    }
    const auto starts = line_start_index(*text.lines, text.text, text.version);
    ScopedTextStyle monospace(theme::TextStyle::Monospace);
    const ImGuiStyle& style = ImGui::GetStyle();
    TextViewport view;
    view.pitch = ImGui::GetTextLineHeight() + style.ItemSpacing.y;
    view.advance = ImGui::CalcTextSize("0").x;
    const ImVec2 avail = ImGui::GetContentRegionAvail();
    Axis vertical{static_cast<double>(starts.size()) * view.pitch, std::max(avail.y, 1.0f)};
    Axis horizontal{static_cast<double>(text.lines->longest_line) * view.advance + view.advance,
                    std::max(avail.x, 1.0f)};

    ImGui::PushID(id.data(), id.data() + id.size());
    ImGui::PushID(static_cast<int>(id_number));
    ImGui::PushID(static_cast<int>(id_number >> 32));
    if (ImGui::BeginChild("tl-large-text", ImVec2(0, 0), false,
                          ImGuiWindowFlags_HorizontalScrollbar | ImGuiWindowFlags_NoNav)) {
        const ImVec2 inner = ImGui::GetContentRegionAvail();
        vertical.view = std::max(inner.y, 1.0f);
        horizontal.view = std::max(inner.x, 1.0f);
        // The top left of the content, scrolled back into place (the
        // cursor's start position is already scrolled).
        const ImVec2 origin(ImGui::GetWindowPos().x + ImGui::GetCursorStartPos().x + ImGui::GetScrollX(),
                            ImGui::GetWindowPos().y + ImGui::GetCursorStartPos().y + ImGui::GetScrollY());
        ImGui::Dummy(ImVec2(horizontal.extent(), vertical.extent()));
        // The view turns the wheel into text positions itself (through a
        // mapped range the toolkit's step would cross many rows); an item
        // over the visible part that claims the wheel keeps the toolkit from
        // scrolling this or any window around it.
        ImGui::SetCursorScreenPos(ImVec2(origin.x - ImGui::GetScrollX(), origin.y - ImGui::GetScrollY()));
        ImGui::InvisibleButton("wheel", ImVec2(horizontal.view, vertical.view));
        ImGui::SetItemUsingMouseWheel();

        const PositionKeys top_key("top");
        const PositionKeys left_key("left");
        view.top = kept_position(vertical, ImGui::GetScrollY(), top_key);
        view.left = kept_position(horizontal, ImGui::GetScrollX(), left_key);
        if (ImGui::IsWindowHovered()) {
            const ImGuiIO& io = ImGui::GetIO();
            // The toolkit's own steps: five text lines down, two sideways.
            const float font = ImGui::GetFontSize();
            const float step_y = std::floor(std::min(5.0f * font, vertical.view * 0.67f));
            const float step_x = std::floor(std::min(2.0f * font, horizontal.view * 0.67f));
            const float wheel_x = io.MouseWheelH + (io.KeyShift ? io.MouseWheel : 0.0f);
            const float wheel_y = io.KeyShift ? 0.0f : io.MouseWheel;
            if (wheel_y != 0) {
                view.top = std::clamp(view.top - wheel_y * step_y, 0.0, std::max(0.0, vertical.size - vertical.view));
                ImGui::SetScrollY(vertical.to_scroll(view.top));
            }
            if (wheel_x != 0) {
                view.left =
                    std::clamp(view.left - wheel_x * step_x, 0.0, std::max(0.0, horizontal.size - horizontal.view));
                ImGui::SetScrollX(horizontal.to_scroll(view.left));
            }
        }
        view.width = horizontal.view;
        view.height = vertical.view;
        if (text.reveal_mark && text.mark) {
            const TextViewport shown = viewport_showing(starts, text.mark->begin, view);
            view.top = std::clamp(shown.top, 0.0, std::max(0.0, vertical.size - vertical.view));
            view.left = std::clamp(shown.left, 0.0, std::max(0.0, horizontal.size - horizontal.view));
            ImGui::SetScrollY(vertical.to_scroll(view.top));
            ImGui::SetScrollX(horizontal.to_scroll(view.left));
        }
        keep_position(view.top, top_key);
        keep_position(view.left, left_key);

        ImDrawList* draw = ImGui::GetWindowDrawList();
        const FontMetrics metrics(ImGui::GetFont(), ImGui::GetFontSize());
        const ImU32 normal = ImGui::GetColorU32(ImGuiCol_Text);
        const ImU32 error = theme::color_u32(theme::palette::error);
        const float clip_left = ImGui::GetWindowPos().x;
        const float clip_right = clip_left + ImGui::GetWindowWidth();
        const float row_height = ImGui::GetTextLineHeight();
        for (const TextPiece& piece : visible_pieces(text.text, starts, text.error_line, view)) {
            const ImVec2 at(origin.x + static_cast<float>(piece.x), origin.y + static_cast<float>(piece.y));
            const std::size_t begin = static_cast<std::size_t>(piece.bytes.data() - text.text.data());
            const std::size_t end = begin + piece.bytes.size();
            const bool marked =
                text.mark && (text.mark->begin == text.mark->end ? text.mark->begin >= begin && text.mark->begin <= end
                                                                 : text.mark->begin < end && text.mark->end > begin);
            if (marked) {
                // The marked bytes of this row (a line feed inside the mark
                // ends the row's part of it).
                const std::size_t from = std::max(text.mark->begin, begin);
                const std::size_t to = std::clamp(text.mark->end, from, end);
                const float x1 = at.x + widgets::text_width(piece.bytes.substr(0, from - begin), metrics);
                float x2 = x1 + widgets::text_width(piece.bytes.substr(from - begin, to - from), metrics);
                if (x2 - x1 < 2.0f) x2 = x1 + 2.0f;  // an empty match stays visible
                draw_selection_box(draw, ImVec2(x1, at.y), ImVec2(x2, at.y + row_height), selection_colors());
            }
            RowColors colors;
            colors.plain = piece.error ? error : normal;
            draw_glyphs(draw, metrics, text.text, begin, end, at, clip_left, clip_right, colors);
        }
    }
    ImGui::EndChild();
    ImGui::PopID();
    ImGui::PopID();
    ImGui::PopID();
}

}  // namespace tl::app::widgets
