// One frame of one text widget: the state, the text, the options and the
// geometry, with the row arithmetic that input and drawing share. Rows are
// the wrapped rows of the pieces; only the pieces near the view are wrapped.
#pragma once

#include <imgui.h>
#include <imgui_internal.h>

#include <cstddef>
#include <string>
#include <vector>

#include "widgets/text_edit/state.hpp"
#include "widgets/text_edit/text_edit.hpp"
#include "widgets/text_layout.hpp"

namespace tl::app::widgets {

struct EditFrame {
    TextEditState& state;
    // Edited only through state.hpp's replace functions, which ask it for
    // its bytes when an edit comes.
    EditTarget& target;
    const TextEditOptions& options;
    FontMetrics metrics;
    const Highlighter* highlighter = nullptr;  // Code mode only
    bool multiline = true;
    float row_height = 0.0f;
    ImRect frame{};      // the whole widget
    ImRect text_area{};  // the rows, inside the padding and right of the gutter
    ImRect gutter{};     // zero-sized when there is none
    ImRect scrollbar{};  // zero-sized for a single line
    // Where copy, cut and paste go, and the widget's id for a paste.
    TextEditStore* store = nullptr;
    ImGuiID id = 0;

    const std::string& text() const { return target.str(); }
};

struct RowPos {
    std::size_t piece = 0;
    std::size_t row = 0;
    auto operator<=>(const RowPos&) const = default;
};

struct VisibleRow {
    RowPos pos;
    std::size_t begin = 0;
    std::size_t end = 0;  // without the line feed
    float y = 0.0f;
};

// Multi-line rows.
const PieceCache& wrapped_piece(EditFrame& f, std::size_t piece);
RowPos row_of(EditFrame& f, std::size_t offset);
std::size_t row_begin(EditFrame& f, RowPos pos);
std::size_t row_end(EditFrame& f, RowPos pos);
// True when the caret may stand at the row's end (the end of a line);
// elsewhere that offset is drawn at the start of the next row.
bool row_ends_line(EditFrame& f, RowPos pos);
bool next_row(EditFrame& f, RowPos& pos);
bool prev_row(EditFrame& f, RowPos& pos);
float x_in_row(EditFrame& f, RowPos pos, std::size_t offset);
std::size_t offset_in_row(EditFrame& f, RowPos pos, float x);

// The single line: a piece's width, measured once and cached, at most
// kLineMeasureBytes of them a frame; past that a piece counts as its bytes
// times a typical advance until a later frame measures it, so that a line of
// megabytes (a pasted search text) costs each frame a bounded time.
inline constexpr std::size_t kLineMeasureBytes = std::size_t{1} << 20;
float piece_width(EditFrame& f, std::size_t piece);
// x of an offset from the text's start, and back.
float line_x(EditFrame& f, std::size_t offset);
std::size_t line_offset_at(EditFrame& f, float x);
float line_width(EditFrame& f);

// Scrolling of the multi-line modes.
void scroll_by(EditFrame& f, float dy);
double scroll_position(EditFrame& f);
void scroll_to_position(EditFrame& f, double y);
void scroll_to_end(EditFrame& f);
double content_height(EditFrame& f);
void scroll_caret_into_view(EditFrame& f);

// The rows that fill the view from its top; a view that would end below the
// text's last row is pulled back first.
std::vector<VisibleRow> visible_rows(EditFrame& f);

// The caret offset for a point, from this frame's visible rows.
std::size_t offset_at_point(EditFrame& f, const std::vector<VisibleRow>& rows, ImVec2 point);

}  // namespace tl::app::widgets
