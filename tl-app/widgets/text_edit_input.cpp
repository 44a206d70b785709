/*
 * Turns the focused widget's mouse and key input into caret moves and edits of the frame's text.
 * handle_mouse places the caret, selects a word on a double click and extends the selection while
 * dragging. handle_keys acts on at most one key per call, the first match in its if-chain, and
 * then types the frame's characters. Edits go through edit or undo_or_redo into replace_text and
 * the undo history. Caret moves seal the history, so the next edit starts a step of its own.
 * handle_keys reports a change by comparing s.epoch before and after.
 */
#include "widgets/text_edit_input.hpp"

#include <algorithm>
#include <cmath>

#include "tl/base/unicode.hpp"
#include "widgets/text_chars.hpp"

namespace tl::app::widgets {

namespace {

// Repeat is on, so a held key acts again at ImGui's key-repeat rate.
bool pressed(ImGuiKey key) { return ImGui::IsKeyPressed(ImGui::GetKeyIndex(key), true); }

// Replaces [pos, pos + len) by `inserted` as one undoable step and puts the
// caret after the inserted bytes.
void edit(EditFrame& f, std::size_t pos, std::size_t len, std::string_view inserted, EditKind kind) {
    TextEditState& s = f.state;
    EditStep step;
    // The removed bytes must be copied before replace_text overwrites them. An edit over the
    // budget skips the copy, since the history could not keep it anyway.
    const bool keep = len + inserted.size() <= UndoHistory::kByteBudget;
    if (keep) {
        // The caret and anchor from before the edit go into the step, so undo brings back the old
        // selection too.
        step = {pos, f.text.substr(pos, len), std::string(inserted), s.caret, s.anchor, 0, 0, kind};
    }
    replace_text(s, f.text, pos, len, inserted);
    s.caret = s.anchor = pos + inserted.size();
    if (keep) {
        step.caret_after = step.anchor_after = s.caret;
        s.undo.record(std::move(step));
    } else {
        s.undo.clear();  // too large to keep: the history cannot go back past it
    }
    s.scroll_to_caret = true;
    // Resetting preferred_x makes the next Up or Down measure its column from the new caret.
    s.preferred_x = -1.0f;
}

void replace_selection(EditFrame& f, std::string_view inserted, EditKind kind) {
    const std::size_t begin = f.state.selection_begin();
    edit(f, begin, f.state.selection_end() - begin, inserted, kind);
}

void move_caret(EditFrame& f, std::size_t offset, bool extend) {
    TextEditState& s = f.state;
    s.caret = offset;
    if (!extend) s.anchor = offset;
    // Sealing keeps typing after a caret move out of the word step that came before it.
    s.undo.seal();
    s.scroll_to_caret = true;
}

void undo_or_redo(EditFrame& f, bool redo) {
    TextEditState& s = f.state;
    const EditStep* step = redo ? s.undo.redo() : s.undo.undo();
    if (step == nullptr) return;
    // Redo puts `inserted` back over the `removed` bytes at pos, and undo does the reverse. Each
    // restores the caret and anchor that were saved for that side.
    if (redo) {
        replace_text(s, f.text, step->pos, step->removed.size(), step->inserted);
        s.caret = step->caret_after;
        s.anchor = step->anchor_after;
    } else {
        replace_text(s, f.text, step->pos, step->inserted.size(), step->removed);
        s.caret = step->caret_before;
        s.anchor = step->anchor_before;
    }
    s.scroll_to_caret = true;
    s.preferred_x = -1.0f;
}

void copy_selection(EditFrame& f) {
    if (!f.state.has_selection()) return;
    const std::size_t begin = f.state.selection_begin();
    const std::string copied = f.text.substr(begin, f.state.selection_end() - begin);
    ImGui::SetClipboardText(copied.c_str());
}

std::string pasted_text(const EditFrame& f) {
    const char* clipboard = ImGui::GetClipboardText();
    if (clipboard == nullptr) return {};
    // A single-line paste drops CR and turns LF into blanks: "a\r\nb" becomes "a b".
    std::string text = unicode::to_valid_utf8(clipboard);
    if (!f.multiline) {
        // One row: line breaks become blanks.
        std::erase(text, '\r');
        std::replace(text.begin(), text.end(), '\n', ' ');
    }
    return text;
}

std::size_t line_start(EditFrame& f, std::size_t offset) {
    if (!f.multiline) return 0;
    const PieceIndex& index = f.state.index;
    return index.start(index.line_first_piece(index.piece_at(offset)));
}

std::size_t line_end(EditFrame& f, std::size_t offset) {
    if (!f.multiline) return f.text.size();
    const PieceIndex& index = f.state.index;
    std::size_t end = index.content_end(index.line_last_piece(index.piece_at(offset)));
    // When the line's content ends in '\r', End stops before it. The start check keeps an empty
    // line from reading a byte before its start.
    if (end > line_start(f, offset) && f.text[end - 1] == '\r') --end;
    return end;
}

// Home goes to the line's first non-blank character, or to its start when
// the caret is already there.
std::size_t home_target(EditFrame& f, std::size_t offset) {
    const std::size_t start = line_start(f, offset);
    const std::size_t end = line_end(f, offset);
    std::size_t first = start;
    while (first < end && (f.text[first] == ' ' || f.text[first] == '\t')) ++first;
    // For "  foo" at offset 0, Home from 4 goes to 2, and from 2 goes to 0.
    return offset == first ? start : first;
}

// The caret `rows` rows up (negative) or down at the remembered x.
std::size_t vertical_target(EditFrame& f, int rows) {
    TextEditState& s = f.state;
    RowPos pos = row_of(f, s.caret);
    // preferred_x is kept across repeated Up and Down presses, so passing a short row does not
    // lose the column.
    if (s.preferred_x < 0.0f) s.preferred_x = x_in_row(f, pos, s.caret);
    for (int moved = 0; moved < std::abs(rows); ++moved) {
        const bool more = rows < 0 ? prev_row(f, pos) : next_row(f, pos);
        // When the first step finds no row, the caret goes to the start or end of the text. A
        // later failure stops on the last row reached, at the remembered x.
        if (!more) return moved == 0 ? (rows < 0 ? 0 : f.text.size()) : offset_in_row(f, pos, s.preferred_x);
    }
    return offset_in_row(f, pos, s.preferred_x);
}

void type_characters(EditFrame& f, std::u32string_view typed) {
    for (const char32_t c : typed) {
        // Skips C0 and C1 controls, DEL, surrogates and values above U+10FFFF. Each remaining
        // character is a separate Typing edit, so the history joins them by word, and only the
        // first one replaces the selection.
        if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0) || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
            continue;
        }
        std::string bytes;
        unicode::append_utf8(bytes, c);
        replace_selection(f, bytes, EditKind::Typing);
    }
}

}  // namespace

void handle_mouse(EditFrame& f, std::vector<VisibleRow>& rows, bool clicked, InputOutcome&) {
    TextEditState& s = f.state;
    const ImGuiIO& io = ImGui::GetIO();
    auto offset_at = [&](ImVec2 point) {
        // A single line maps x alone, adding the horizontal scroll.
        if (!f.multiline) return line_offset_at(f, point.x - f.text_area.Min.x + s.scroll_x);
        return offset_at_point(f, rows, point);
    };
    if (clicked) {
        const std::size_t offset = offset_at(io.MousePos);
        // A double click selects the word and does not start a drag. A plain click starts one, and
        // Shift keeps the anchor so the selection extends.
        if (io.MouseDoubleClicked[0]) {
            const auto [begin, end] = word_at(f.text, offset);
            s.anchor = begin;
            s.caret = end;
            s.dragging = false;
        } else {
            s.caret = offset;
            if (!io.KeyShift) s.anchor = offset;
            s.dragging = true;
        }
        s.undo.seal();
        s.preferred_x = -1.0f;
        s.scroll_to_caret = true;
        return;
    }
    if (!s.dragging) return;
    if (!io.MouseDown[0]) {
        s.dragging = false;
        return;
    }
    if (f.multiline) {
        // Dragging past the top or bottom edge scrolls, faster further out.
        const float above = io.MousePos.y - f.text_area.Min.y;
        const float below = io.MousePos.y - f.text_area.Max.y;
        // Scrolls by at most four rows per frame: with 20-point rows, a pointer 150 points below
        // the text scrolls 80.
        const float limit = 4.0f * f.row_height;
        if (above < 0.0f || below > 0.0f) {
            scroll_by(f, std::clamp(above < 0.0f ? above : below, -limit, limit));
            // Scrolling changed which rows are visible, so the list is rebuilt before the pointer
            // is mapped to an offset.
            rows = visible_rows(f);
        }
    }
    const std::size_t offset = offset_at(io.MousePos);
    if (offset != s.caret) {
        s.caret = offset;
        s.scroll_to_caret = true;
    }
}

void handle_keys(EditFrame& f, std::u32string_view typed, InputOutcome& out) {
    TextEditState& s = f.state;
    const ImGuiIO& io = ImGui::GetIO();
    const bool ctrl = io.KeyCtrl;
    const bool shift = io.KeyShift;
    const bool editable = !f.options.read_only;
    const std::size_t before = s.caret;
    const std::uint64_t epoch = s.epoch;
    const std::size_t size = f.text.size();

    if (pressed(ImGuiKey_LeftArrow)) {
        if (s.has_selection() && !shift) {
            move_caret(f, s.selection_begin(), false);
        } else if (s.caret > 0) {
            move_caret(f, ctrl ? word_left(f.text, s.caret) : prev_boundary(f.text, s.caret), shift);
        }
        s.preferred_x = -1.0f;
    } else if (pressed(ImGuiKey_RightArrow)) {
        if (s.has_selection() && !shift) {
            move_caret(f, s.selection_end(), false);
        } else if (s.caret < size) {
            move_caret(f, ctrl ? word_right(f.text, s.caret) : next_boundary(f.text, s.caret), shift);
        }
        s.preferred_x = -1.0f;
    } else if (f.multiline && pressed(ImGuiKey_UpArrow)) {
        move_caret(f, vertical_target(f, -1), shift);
    } else if (f.multiline && pressed(ImGuiKey_DownArrow)) {
        move_caret(f, vertical_target(f, 1), shift);
    } else if (f.multiline && (pressed(ImGuiKey_PageUp) || pressed(ImGuiKey_PageDown))) {
        // A page is the number of whole rows that fit, minus one row of overlap, and at least 1: a
        // height of 200 with 20-point rows gives 9. The view scrolls by the same number of rows as
        // the caret moves.
        const int page = std::max(1, static_cast<int>(std::floor(f.text_area.GetHeight() / f.row_height)) - 1);
        const int rows = pressed(ImGuiKey_PageUp) ? -page : page;
        const std::size_t target = vertical_target(f, rows);
        scroll_by(f, static_cast<float>(rows) * f.row_height);
        move_caret(f, target, shift);
    } else if (pressed(ImGuiKey_Home)) {
        move_caret(f, ctrl ? 0 : home_target(f, s.caret), shift);
        s.preferred_x = -1.0f;
    } else if (pressed(ImGuiKey_End)) {
        move_caret(f, ctrl ? size : line_end(f, s.caret), shift);
        s.preferred_x = -1.0f;
    } else if (ctrl && pressed(ImGuiKey_A)) {
        s.anchor = 0;
        s.caret = size;
        s.undo.seal();
    } else if ((ctrl && pressed(ImGuiKey_C)) || (ctrl && pressed(ImGuiKey_Insert))) {
        copy_selection(f);
    } else if ((ctrl && pressed(ImGuiKey_X)) || (shift && !ctrl && pressed(ImGuiKey_Delete))) {
        copy_selection(f);
        if (editable && s.has_selection()) replace_selection(f, {}, EditKind::Other);
    } else if ((ctrl && pressed(ImGuiKey_V)) || (shift && !ctrl && pressed(ImGuiKey_Insert))) {
        if (editable) {
            const std::string text = pasted_text(f);
            // An empty paste with nothing selected makes no edit, so no empty step enters the
            // history.
            if (!text.empty() || s.has_selection()) replace_selection(f, text, EditKind::Other);
        }
    } else if (ctrl && ((shift && pressed(ImGuiKey_Z)) || pressed(ImGuiKey_Y))) {
        if (editable) undo_or_redo(f, true);
    } else if (ctrl && pressed(ImGuiKey_Z)) {
        if (editable) undo_or_redo(f, false);
    } else if (pressed(ImGuiKey_Backspace)) {
        if (editable && s.has_selection()) {
            replace_selection(f, {}, EditKind::Backspace);
        } else if (editable && s.caret > 0) {
            const std::size_t from = ctrl ? word_left(f.text, s.caret) : prev_boundary(f.text, s.caret);
            edit(f, from, s.caret - from, {}, EditKind::Backspace);
        }
    } else if (pressed(ImGuiKey_Delete)) {
        if (editable && s.has_selection()) {
            replace_selection(f, {}, EditKind::Delete);
        } else if (editable && s.caret < size) {
            const std::size_t to = ctrl ? word_right(f.text, s.caret) : next_boundary(f.text, s.caret);
            edit(f, s.caret, to - s.caret, {}, EditKind::Delete);
        }
    } else if (pressed(ImGuiKey_Enter) || pressed(ImGuiKey_KeyPadEnter)) {
        // A single line never inserts a break: Enter only marks the submit.
        if (!f.multiline) {
            out.submitted = true;
        } else if (editable) {
            replace_selection(f, "\n", EditKind::Other);
        }
    } else if (f.multiline && editable && !ctrl && !shift && pressed(ImGuiKey_Tab)) {
        replace_selection(f, "\t", EditKind::Other);
    } else if (pressed(ImGuiKey_Escape)) {
        out.release_focus = true;
    }

    // Characters that arrive with Ctrl held are not typed unless Alt is held as well, so Ctrl
    // shortcuts insert no text.
    if (editable && !typed.empty() && !(ctrl && !io.KeyAlt)) type_characters(f, typed);
    if (s.epoch != epoch) out.changed = true;
    if (s.caret != before) s.scroll_to_caret = true;
}

}  // namespace tl::app::widgets
