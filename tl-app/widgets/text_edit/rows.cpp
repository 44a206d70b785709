// Row arithmetic and scrolling of the text widget (declared in
// frame.hpp).
#include <algorithm>
#include <cmath>

#include "widgets/text_chars.hpp"
#include "widgets/text_edit/frame.hpp"

namespace tl::app::widgets {

namespace {

std::string_view bytes(EditFrame& f, std::size_t begin, std::size_t end) {
    return std::string_view(f.text()).substr(begin, end - begin);
}

// Wraps the piece if needed, which also corrects its count in the row tree.
std::size_t row_count(EditFrame& f, std::size_t piece) { return wrapped_piece(f, piece).rows.size(); }

int rows_that_fit(EditFrame& f) {
    return std::max(1, static_cast<int>(std::floor(f.text_area.GetHeight() / f.row_height)));
}

}  // namespace

const PieceCache& wrapped_piece(EditFrame& f, std::size_t piece) {
    // operator[] creates an empty cache for a piece never seen. Wrapping stops before the closing
    // line feed, stores row starts relative to the piece, and the real row count replaces the
    // estimate in the tree.
    PieceCache& cache = f.state.caches[piece];
    if (!cache.wrapped) {
        const PieceIndex& index = f.state.index;
        wrap_rows(bytes(f, index.start(piece), index.content_end(piece)), f.metrics, f.state.layout.width, cache.rows);
        cache.wrapped = true;
        f.state.rows.set(piece, static_cast<std::uint32_t>(cache.rows.size()));
    }
    return cache;
}

RowPos row_of(EditFrame& f, std::size_t offset) {
    offset = std::min(offset, f.text().size());
    const std::size_t piece = f.state.index.piece_at(offset);
    const auto& rows = wrapped_piece(f, piece).rows;
    const auto relative = static_cast<std::uint32_t>(offset - f.state.index.start(piece));
    // Minus one gives the last row starting at or before the offset, so the first row must start
    // at 0. Row starts {0, 40, 85}, relative 40: row 1, so an offset on a wrap belongs to the
    // later row.
    const auto it = std::upper_bound(rows.begin(), rows.end(), relative);
    return {piece, static_cast<std::size_t>(it - rows.begin()) - 1};
}

std::size_t row_begin(EditFrame& f, RowPos pos) {
    return f.state.index.start(pos.piece) + wrapped_piece(f, pos.piece).rows[pos.row];
}

std::size_t row_end(EditFrame& f, RowPos pos) {
    const auto& rows = wrapped_piece(f, pos.piece).rows;
    if (pos.row + 1 < rows.size()) return f.state.index.start(pos.piece) + rows[pos.row + 1];
    return f.state.index.content_end(pos.piece);
}

bool row_ends_line(EditFrame& f, RowPos pos) {
    const PieceIndex& index = f.state.index;
    if (pos.row + 1 < row_count(f, pos.piece)) return false;
    // True only for a piece's last row when no soft piece follows.
    return pos.piece + 1 >= index.size() || !index.soft(pos.piece + 1);
}

bool next_row(EditFrame& f, RowPos& pos) {
    if (pos.row + 1 < row_count(f, pos.piece)) {
        ++pos.row;
        return true;
    }
    // Enters the next piece at row 0 without wrapping it; false on the text's last row.
    if (pos.piece + 1 >= f.state.index.size()) return false;
    pos = {pos.piece + 1, 0};
    return true;
}

bool prev_row(EditFrame& f, RowPos& pos) {
    if (pos.row > 0) {
        --pos.row;
        return true;
    }
    if (pos.piece == 0) return false;
    // Going back wraps the previous piece to learn its last row.
    pos = {pos.piece - 1, row_count(f, pos.piece - 1) - 1};
    return true;
}

float x_in_row(EditFrame& f, RowPos pos, std::size_t offset) {
    const std::size_t begin = row_begin(f, pos);
    return text_width(bytes(f, begin, std::max(begin, offset)), f.metrics);
}

std::size_t offset_in_row(EditFrame& f, RowPos pos, float x) {
    const std::size_t begin = row_begin(f, pos);
    const std::size_t end = row_end(f, pos);
    // Left as `end`, the caret would land on the next row, since row_of maps that offset there.
    std::size_t offset = begin + offset_at_x(bytes(f, begin, end), x, f.metrics);
    // The end of a wrapped row is the start of the next one.
    if (offset == end && end > begin && !row_ends_line(f, pos)) offset = prev_boundary(f.text(), end);
    return offset;
}

float piece_width(EditFrame& f, std::size_t piece) {
    TextEditState& s = f.state;
    PieceCache& cache = s.caches[piece];
    // A negative width means not measured yet; set_layout resets widths to -1.
    if (cache.width >= 0.0f) return cache.width;
    const std::size_t begin = s.index.start(piece);
    const std::size_t end = s.index.end(piece);
    const int frame = ImGui::GetFrameCount();
    // A byte budget per frame: once kLineMeasureBytes are measured, further pieces get bytes times
    // the estimated advance, uncached, so a later frame measures them.
    if (s.measure_frame != frame) {
        s.measure_frame = frame;
        s.measured_bytes = 0;
    }
    if (s.measured_bytes >= kLineMeasureBytes) return static_cast<float>(end - begin) * s.row_estimate_advance;
    s.measured_bytes += end - begin;
    cache.width = text_width(bytes(f, begin, end), f.metrics);
    return cache.width;
}

float line_x(EditFrame& f, std::size_t offset) {
    const PieceIndex& index = f.state.index;
    const std::size_t last = index.piece_at(offset);
    float x = 0.0f;
    // Measures from the text's start, not the line's: every piece before the offset's piece adds
    // its width.
    for (std::size_t piece = 0; piece < last; ++piece) x += piece_width(f, piece);
    return x + text_width(bytes(f, index.start(last), offset), f.metrics);
}

std::size_t line_offset_at(EditFrame& f, float x) {
    const PieceIndex& index = f.state.index;
    float left = 0.0f;
    for (std::size_t piece = 0; piece < index.size(); ++piece) {
        const float width = piece_width(f, piece);
        if (x < left + width || piece + 1 == index.size()) {
            return index.start(piece) +
                   offset_at_x(bytes(f, index.start(piece), index.end(piece)), x - left, f.metrics);
        }
        left += width;
    }
    return f.text().size();
}

float line_width(EditFrame& f) { return line_x(f, f.text().size()); }

void scroll_by(EditFrame& f, float dy) {
    TextEditState& s = f.state;
    const float h = f.row_height;
    // Long jumps go through the row counts instead of row by row.
    if (std::abs(dy) > 8.0f * std::max(f.text_area.GetHeight(), h)) {
        scroll_to_position(f, std::max(0.0, scroll_position(f) + dy));
        return;
    }
    // The view's top is scroll_offset, the start of its first row, plus scroll_px, the pixels of
    // that row above the area; the walks below bring px back into [0, h).
    RowPos top = row_of(f, s.scroll_offset);
    float px = s.scroll_px + dy;
    // Row height 20, px 5, dy -30: px -25, one row up gives -5, another gives 15. With no earlier
    // row px stops at 0.
    while (px < 0.0f) {
        if (!prev_row(f, top)) {
            px = 0.0f;
            break;
        }
        px += h;
    }
    while (px >= h) {
        RowPos next = top;
        if (!next_row(f, next)) {
            px = 0.0f;
            break;
        }
        top = next;
        px -= h;
    }
    s.scroll_offset = row_begin(f, top);
    s.scroll_px = px;
}

double scroll_position(EditFrame& f) {
    const RowPos top = row_of(f, f.state.scroll_offset);
    // Earlier pieces count through the row tree, so pieces not wrapped yet contribute estimates.
    return static_cast<double>(f.state.rows.prefix(top.piece) + top.row) * f.row_height + f.state.scroll_px;
}

double content_height(EditFrame& f) { return static_cast<double>(f.state.rows.total()) * f.row_height; }

void scroll_to_position(EditFrame& f, double y) {
    // Row height 20, y 130: row 6 and scroll_px 10; with counts {2, 3, 4}, find gives piece 2 and
    // prefix 5, so row 1 of piece 2.
    const double row = std::max(0.0, std::floor(y / f.row_height));
    const std::size_t piece = f.state.rows.find(static_cast<std::uint64_t>(row));
    const double within = row - static_cast<double>(f.state.rows.prefix(piece));
    // Wrapping here can drop the piece below its estimate, so the row is clamped to the real last
    // one.
    const std::size_t rows = row_count(f, piece);
    const RowPos pos{piece, std::min(rows - 1, static_cast<std::size_t>(std::max(0.0, within)))};
    f.state.scroll_offset = row_begin(f, pos);
    f.state.scroll_px = static_cast<float>(y - row * f.row_height);
}

void scroll_to_end(EditFrame& f) {
    // The last row at the top; drawing pulls the view back to fill it.
    f.state.scroll_offset = row_begin(f, row_of(f, f.text().size()));
    f.state.scroll_px = 0.0f;
}

void scroll_caret_into_view(EditFrame& f) {
    TextEditState& s = f.state;
    const RowPos caret = row_of(f, s.caret);
    const RowPos top = row_of(f, s.scroll_offset);
    // Caret above the top row, or on it while that row is partly hidden: its row becomes the top.
    if (caret < top || (caret == top && s.scroll_px > 0.0f)) {
        s.scroll_offset = row_begin(f, caret);
        s.scroll_px = 0.0f;
        return;
    }
    const float view = f.text_area.GetHeight();
    const int fit = rows_that_fit(f);
    RowPos walk = top;
    // Walks at most fit + 1 rows; the caret row's bottom lies (k + 1) rows down less scroll_px,
    // with half a pixel of slack.
    for (int k = 0; k <= fit; ++k) {
        if (walk == caret) {
            if ((static_cast<float>(k) + 1.0f) * f.row_height - s.scroll_px <= view + 0.5f) return;
            break;
        }
        if (!next_row(f, walk)) break;
    }
    // The caret's row at the bottom of the view.
    RowPos start = caret;
    int back = 0;
    while (back < fit && prev_row(f, start)) ++back;
    // px is how much of the top row hides above the area. View 100, row 30: fit 3, back 3, px 120
    // - 100 = 20, so the caret's row ends at 100. A fully hidden row is skipped; back < fit means
    // the text's start, shown at px 0.
    float px = static_cast<float>(back + 1) * f.row_height - view;
    if (px >= f.row_height - 0.5f) {
        next_row(f, start);
        px -= f.row_height;
    }
    s.scroll_offset = row_begin(f, start);
    s.scroll_px = back < fit ? 0.0f : std::max(0.0f, px);
}

std::vector<VisibleRow> visible_rows(EditFrame& f) {
    TextEditState& s = f.state;
    std::vector<VisibleRow> rows;
    for (int attempt = 0; attempt < 2; ++attempt) {
        rows.clear();
        RowPos pos = row_of(f, s.scroll_offset);
        // Snaps scroll_offset to its row's start, since an edit can leave it inside a row.
        s.scroll_offset = row_begin(f, pos);
        float y = f.text_area.Min.y - s.scroll_px;
        while (true) {
            rows.push_back({pos, row_begin(f, pos), row_end(f, pos), y});
            y += f.row_height;
            if (y >= f.text_area.Max.y || !next_row(f, pos)) break;
        }
        // A gap under the last row means the text ended early; unless already at the top, the view
        // scrolls up by the gap and the rows are collected once more.
        const float gap = f.text_area.Max.y - y;
        const bool at_top = rows.front().pos == RowPos{} && s.scroll_px <= 0.0f;
        if (gap <= 0.5f || at_top) break;
        scroll_by(f, -gap);
    }
    return rows;
}

std::size_t offset_at_point(EditFrame& f, const std::vector<VisibleRow>& rows, ImVec2 point) {
    if (rows.empty()) return 0;
    const VisibleRow* hit = &rows.front();
    for (const VisibleRow& row : rows) {
        // The last row whose top is at or above the point; points above the first row take the
        // first.
        if (point.y >= row.y) hit = &row;
    }
    return offset_in_row(f, hit->pos, point.x - f.text_area.Min.x);
}

}  // namespace tl::app::widgets
