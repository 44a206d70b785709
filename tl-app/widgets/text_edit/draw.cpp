/*
 * Draws the text widget for one frame from an EditFrame: the frame box, then in multi-line modes
 * the selection boxes, the visible rows' glyphs coloured by highlighter token runs, the hint, the
 * caret and a line-number gutter, or in single-line mode one horizontally scrolled row. Token runs
 * are cached per piece in the state's caches; a piece for which index.soft holds is tokenized from
 * the exit carry of the piece before it, so the wrapped pieces of one line share the grammar
 * state. Both row drawers return the caret's top-left position and draw the caret only when
 * active.
 */
#include "widgets/text_edit/draw.hpp"

#include <algorithm>
#include <charconv>

#include "tl/app/lib/text_cut.hpp"
#include "widgets/glyph_draw.hpp"
#include "widgets/pixel_strokes.hpp"
#include "widgets/selection_box.hpp"
#include "widgets/text_chars.hpp"

namespace tl::app::widgets {

namespace {

std::string_view bytes(EditFrame& f, std::size_t begin, std::size_t end) {
    return std::string_view(f.text()).substr(begin, end - begin);
}

SelectionColors selection_of(const EditFrame& f) {
    return {f.options.colors.selection, f.options.colors.selection_stroke};
}

// A piece that holds runs but is not checked may have been tokenized from a carry that has since
// changed, so its runs are not used as they are.
bool tokens_valid(const TextEditState& s, std::size_t piece) {
    auto it = s.caches.find(piece);
    return it != s.caches.end() && it->second.tokenized && it->second.checked;
}

// What the line carries into `piece` when the piece before it has no tokens:
// found from the nearest piece before that has them (or the line's start)
// by the grammar's quick scan, not by tokenizing everything in between.
TokenCarry resync_entry(EditFrame& f, std::size_t piece) {
    const TextEditState& s = f.state;
    // By default the quick scan starts at the start of the piece's line with an empty carry.
    std::size_t from = s.index.start(s.index.line_first_piece(piece));
    TokenCarry carried;
    // Walks back over the soft pieces of the same line to the nearest one with valid tokens; the
    // carried token reaches carried.length bytes into the piece after it.
    for (std::size_t before = piece; before > 0 && s.index.soft(before); --before) {
        if (!tokens_valid(s, before - 1)) continue;
        carried = s.caches.at(before - 1).exit;
        from = s.index.start(before) + carried.length;
        break;
    }
    const std::size_t boundary = s.index.start(piece);
    // A carried token that runs past this piece's start is carried in with its remaining length;
    // e.g. a token reaching 10 bytes into a piece starting at 100 gives from = 110, and a piece
    // starting at 104 enters with length 6.
    if (from > boundary) return {from - boundary, carried.token};
    // Otherwise the highlighter scans from `from` up to the piece's start.
    return f.highlighter->carry_at(f.text(), from, boundary);
}

// The piece's token runs. Pieces of its line before it whose carry may have
// changed are checked first (cheaply, by their stored carries); a piece
// without tokens before it is skipped over by resync_entry.
const PieceCache& tokenized_piece(EditFrame& f, std::size_t piece) {
    TextEditState& s = f.state;
    if (tokens_valid(s, piece)) return s.caches[piece];
    // Earlier pieces of the line that still hold runs but are unchecked are re-verified in order;
    // the walk stops at a missing, untokenized or already checked piece.
    std::size_t first = piece;
    while (s.index.soft(first)) {
        auto it = s.caches.find(first - 1);
        if (it == s.caches.end() || !it->second.tokenized || it->second.checked) break;
        --first;
    }
    for (std::size_t at = first; at <= piece; ++at) {
        TokenCarry entry;
        // A soft piece enters with its predecessor's exit when that is valid, else with a resynced
        // carry; a line's first piece enters with an empty carry.
        if (s.index.soft(at)) entry = tokens_valid(s, at - 1) ? s.caches[at - 1].exit : resync_entry(f, at);
        PieceCache& cache = s.caches[at];
        // Tokenizes only when there are no runs yet or the entry carry changed; otherwise the
        // stored runs are kept and only marked checked, which keeps re-checking cheap.
        if (!cache.tokenized || cache.entry != entry) {
            cache.exit =
                f.highlighter->tokenize(f.text(), s.index.start(at), s.index.content_end(at), entry, cache.runs);
            cache.entry = entry;
            cache.tokenized = true;
        }
        cache.checked = true;
    }
    return s.caches[piece];
}

RowColors row_colors(EditFrame& f, std::size_t piece) {
    RowColors colors;
    colors.plain = f.options.colors.text;
    // With a highlighter, the plain colour becomes the JSON text colour and draw_glyphs gets the
    // piece's runs with the piece's start offset as base.
    if (f.highlighter != nullptr) {
        const PieceCache& cache = tokenized_piece(f, piece);
        colors.runs = cache.runs.data();
        colors.run_count = cache.runs.size();
        colors.base = f.state.index.start(piece);
        colors.json = &f.options.json;
        colors.plain = f.options.json.text;
    }
    return colors;
}

// The hint on the first row; one wider than the field ends with "…" after
// its last whole character rather than being cut through a glyph.
void draw_hint(EditFrame& f, ImVec2 origin) {
    // The hint shows only while the text is empty.
    if (!f.text().empty() || f.options.hint.empty()) return;
    RowColors colors;
    colors.plain = f.options.colors.hint;
    const std::string_view hint = f.options.hint;
    ImDrawList* list = ImGui::GetWindowDrawList();
    const float room = f.text_area.Max.x - origin.x;
    if (text_width(hint, f.metrics) <= room) {
        draw_glyphs(list, f.metrics, hint, 0, hint.size(), origin, f.text_area.Min.x, f.text_area.Max.x, colors);
        return;
    }
    // Characters get the room left after the ellipsis; e.g. with room 100 and an ellipsis 12 wide,
    // characters are taken while their summed advances stay within 88.
    const float left = room - text_width(kEllipsis, f.metrics);
    std::size_t end = 0;
    float used = 0.0f;
    for (std::size_t pos = 0; pos < hint.size();) {
        used += f.metrics.advance(decode(hint, pos));
        if (used > left) break;
        // end moves only after a whole decoded character fits, so the cut never splits a UTF-8
        // sequence.
        end = pos;
    }
    // The ellipsis starts where the drawn characters ended.
    const float x = draw_glyphs(list, f.metrics, hint, 0, end, origin, f.text_area.Min.x, f.text_area.Max.x, colors);
    draw_glyphs(list, f.metrics, kEllipsis, 0, kEllipsis.size(), ImVec2(x, origin.y), f.text_area.Min.x,
                f.text_area.Max.x, colors);
}

// The line number of the first visible row's piece, remembered until the
// next edit or scroll.
std::size_t first_line_number(EditFrame& f, std::size_t piece) {
    TextEditState& s = f.state;
    // line_number is looked up only when the first visible piece or the edit epoch changes;
    // otherwise the stored value is reused across frames.
    if (s.gutter_piece != piece || s.gutter_epoch != s.epoch) {
        s.gutter_piece = piece;
        s.gutter_epoch = s.epoch;
        s.gutter_line = s.index.line_number(piece);
    }
    return s.gutter_line;
}

void draw_gutter(EditFrame& f, const std::vector<VisibleRow>& rows) {
    if (f.gutter.GetWidth() <= 0.0f || rows.empty()) return;
    ImDrawList* list = ImGui::GetWindowDrawList();
    const ImGuiStyle& style = ImGui::GetStyle();
    list->PushClipRect(f.gutter.Min, f.gutter.Max, true);
    std::size_t line = first_line_number(f, rows.front().pos.piece);
    std::size_t piece = rows.front().pos.piece;
    for (const VisibleRow& row : rows) {
        if (row.pos.piece != piece) {
            // Lines are counted forward from the first visible piece: each new piece that is not
            // soft starts a new line.
            piece = row.pos.piece;
            if (!f.state.index.soft(piece)) ++line;
        }
        // Only the first row of a line's first piece is numbered; wrapped rows and soft pieces get
        // none.
        if (row.pos.row != 0 || f.state.index.soft(row.pos.piece)) continue;
        // 24 characters hold any 64-bit size_t in decimal, which takes at most 20 digits.
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, line).ptr;
        const std::string_view number(digits, static_cast<std::size_t>(end - digits));
        RowColors colors;
        colors.plain = line == f.options.error_line ? f.options.colors.error : f.options.colors.line_number;
        const float width = text_width(number, f.metrics);
        // Right-aligned inside the gutter, one frame padding from its right edge.
        const float x = f.gutter.Max.x - style.FramePadding.x - width;
        draw_glyphs(list, f.metrics, number, 0, number.size(), ImVec2(x, row.y), f.gutter.Min.x, f.gutter.Max.x,
                    colors);
    }
    list->PopClipRect();
    // The separator is drawn after the clip is popped, spanning the frame inset by one pixel at
    // top and bottom.
    pixel_vline(list, f.gutter.Max.x - pixel_size(), f.frame.Min.y + 1.0f, f.frame.Max.y - 1.0f,
                f.options.colors.frame);
}

}  // namespace

void draw_frame(EditFrame& f, bool active) {
    ImDrawList* list = ImGui::GetWindowDrawList();
    const float rounding = ImGui::GetStyle().FrameRounding;
    list->AddRectFilled(f.frame.Min, f.frame.Max, f.options.colors.background, rounding);
    pixel_frame(list, f.frame.Min, f.frame.Max, active ? f.options.colors.frame_focused : f.options.colors.frame,
                rounding);
}

ImVec2 draw_rows(EditFrame& f, const std::vector<VisibleRow>& rows, bool active) {
    TextEditState& s = f.state;
    ImDrawList* list = ImGui::GetWindowDrawList();
    const float left = f.text_area.Min.x;
    // The caret may stand one pixel right of the last glyph.
    list->PushClipRect(f.text_area.Min, ImVec2(f.text_area.Max.x + 1.0f, f.text_area.Max.y), true);

    const std::size_t sel_begin = s.selection_begin();
    const std::size_t sel_end = s.selection_end();
    // Selection boxes are drawn before the glyphs, so the text lies on top of them.
    if (s.has_selection()) {
        const float newline = f.metrics.advance(' ');
        for (const VisibleRow& row : rows) {
            const bool line_end = row_ends_line(f, row.pos);
            // A row that ends its line also owns the line feed after it; e.g. for a row [0, 5)
            // with a line feed at 5 the limit is 6, and a selection [5, 8) draws a box one space
            // width wide starting at the x of offset 5.
            const std::size_t limit = row.end + (line_end && row.end < f.text().size() ? 1 : 0);
            if (sel_end <= row.begin || sel_begin >= limit) continue;
            const std::size_t from = std::max(sel_begin, row.begin);
            const std::size_t to = std::min(sel_end, row.end);
            float x1 = left + text_width(bytes(f, row.begin, from), f.metrics);
            float x2 = left + text_width(bytes(f, row.begin, std::max(from, to)), f.metrics);
            if (sel_end > row.end && line_end && row.end < f.text().size()) x2 += newline;  // the line feed
            draw_selection_box(list, ImVec2(x1, row.y), ImVec2(x2, row.y + f.row_height), selection_of(f));
        }
    }

    // Colours are fetched only when the piece changes, since one piece can span several wrapped
    // rows; the value -1 matches no piece.
    std::size_t colored_piece = static_cast<std::size_t>(-1);
    RowColors colors;
    for (const VisibleRow& row : rows) {
        if (row.pos.piece != colored_piece) {
            colored_piece = row.pos.piece;
            colors = row_colors(f, row.pos.piece);
        }
        draw_glyphs(list, f.metrics, f.text(), row.begin, row.end, ImVec2(left, row.y), f.text_area.Min.x,
                    f.text_area.Max.x, colors);
    }
    draw_hint(f, f.text_area.Min);

    ImVec2 caret(left, f.text_area.Min.y);
    // The caret is drawn only if its row is among the visible rows; otherwise the returned
    // position stays at the text area's top-left.
    const RowPos caret_row = row_of(f, s.caret);
    for (const VisibleRow& row : rows) {
        if (row.pos != caret_row) continue;
        // Floored so the one-pixel caret lands on whole pixels.
        caret = ImVec2(std::floor(left + text_width(bytes(f, row.begin, s.caret), f.metrics)), std::floor(row.y));
        if (active) list->AddRectFilled(caret, ImVec2(caret.x + 1.0f, caret.y + f.row_height), f.options.colors.caret);
        break;
    }
    list->PopClipRect();
    // The gutter is drawn after the text's clip is popped, under its own clip.
    draw_gutter(f, rows);
    return caret;
}

ImVec2 draw_single_line(EditFrame& f, bool active) {
    TextEditState& s = f.state;
    ImDrawList* list = ImGui::GetWindowDrawList();
    // Horizontal scrolling shifts the whole line left by scroll_x.
    const float left = f.text_area.Min.x - s.scroll_x;
    const float y = f.text_area.Min.y;
    list->PushClipRect(f.text_area.Min, ImVec2(f.text_area.Max.x + 1.0f, f.text_area.Max.y), true);
    if (s.has_selection()) {
        const float x1 = left + line_x(f, s.selection_begin());
        const float x2 = left + line_x(f, s.selection_end());
        draw_selection_box(list, ImVec2(x1, y), ImVec2(x2, y + f.row_height), selection_of(f));
    }
    RowColors colors;
    colors.plain = f.options.colors.text;
    const PieceIndex& index = f.state.index;
    float x = left;
    // Pieces are walked from the start, adding up their widths; the walk ends once x passes the
    // right edge, and pieces wholly left of the area are measured but not drawn.
    for (std::size_t piece = 0; piece < index.size() && x <= f.text_area.Max.x; ++piece) {
        const float width = piece_width(f, piece);
        if (x + width >= f.text_area.Min.x) {
            draw_glyphs(list, f.metrics, f.text(), index.start(piece), index.end(piece), ImVec2(x, y),
                        f.text_area.Min.x, f.text_area.Max.x, colors);
        }
        x += width;
    }
    draw_hint(f, f.text_area.Min);
    // Unlike the multi-line case, the caret's x comes from line_x, which includes the text
    // scrolled out on the left.
    const ImVec2 caret(std::floor(left + line_x(f, s.caret)), y);
    if (active) list->AddRectFilled(caret, ImVec2(caret.x + 1.0f, caret.y + f.row_height), f.options.colors.caret);
    list->PopClipRect();
    return caret;
}

}  // namespace tl::app::widgets
