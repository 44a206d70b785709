#include "widgets/text_edit/input.hpp"

#include <algorithm>
#include <cmath>
#include <span>

#include "tl/base/unicode.hpp"
#include "widgets/text_chars.hpp"
#include "widgets/text_edit/store_access.hpp"

namespace tl::app::widgets {

namespace {

// A paste at least this long in place of the whole text becomes the text
// without a copy (a shorter one is copied like any insertion).
constexpr std::size_t kWholePasteBytes = std::size_t{1} << 20;

// Replaces [pos, pos + len) by `inserted` as one undoable step and puts the
// caret after the inserted bytes.
void edit(EditFrame& f, std::size_t pos, std::size_t len, std::string_view inserted, EditKind kind) {
    TextEditState& s = f.state;
    EditStep step;
    const bool keep = len + inserted.size() <= UndoHistory::kByteBudget;
    if (keep) {
        step = {pos, f.text().substr(pos, len), std::string(inserted), s.caret, s.anchor, 0, 0, kind, {}, 0};
    }
    replace_text(s, f.target, pos, len, inserted);
    s.caret = s.anchor = pos + inserted.size();
    if (keep) {
        step.caret_after = step.anchor_after = s.caret;
        s.undo.record(std::move(step));
    } else {
        s.undo.clear();  // too large to keep: the history cannot go back past it
    }
    s.scroll_to_caret = true;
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
    s.undo.seal();
    s.scroll_to_caret = true;
}

void undo_or_redo(EditFrame& f, bool redo) {
    TextEditState& s = f.state;
    EditStep* step = redo ? s.undo.redo() : s.undo.undo();
    if (step == nullptr) return;
    if (step->whole) {
        // The other whole text comes back as it was, its very buffer; the
        // step keeps the one it replaces.
        step->whole = replace_whole_text(s, f.target, std::move(step->whole));
    } else if (redo) {
        replace_text(s, f.target, step->pos, step->removed.size(), step->inserted);
    } else {
        replace_text(s, f.target, step->pos, step->inserted.size(), step->removed);
    }
    s.caret = redo ? step->caret_after : step->caret_before;
    s.anchor = redo ? step->anchor_after : step->anchor_before;
    s.scroll_to_caret = true;
    s.preferred_x = -1.0f;
}

// False when the clipboard could not take the text.
bool copy_selection(EditFrame& f) {
    if (!f.state.has_selection()) return false;
    const std::size_t begin = f.state.selection_begin();
    const std::string_view selected = std::string_view(f.text()).substr(begin, f.state.selection_end() - begin);
    return StoreAccess::clipboard(*f.store).copy(selected);
}

// The selection leaves the text only once the clipboard holds it.
void cut_selection(EditFrame& f) {
    if (copy_selection(f) && !f.options.read_only) replace_selection(f, {}, EditKind::Other);
}

// The text arrives now (the toolkit's clipboard, the program's own copy) or
// in a later frame.
void paste(EditFrame& f, InputOutcome& out) {
    if (f.options.read_only) return;
    StoreAccess::request_paste(*f.store, f.id);
    if (std::optional<PastedText> pasted = StoreAccess::arrived_paste(*f.store, f.id)) apply_paste(f, *pasted, out);
}

std::size_t line_start(EditFrame& f, std::size_t offset) {
    if (!f.multiline) return 0;
    const PieceIndex& index = f.state.index;
    return index.start(index.line_first_piece(index.piece_at(offset)));
}

std::size_t line_end(EditFrame& f, std::size_t offset) {
    if (!f.multiline) return f.text().size();
    const PieceIndex& index = f.state.index;
    std::size_t end = index.content_end(index.line_last_piece(index.piece_at(offset)));
    if (end > line_start(f, offset) && f.text()[end - 1] == '\r') --end;
    return end;
}

// Home goes to the line's first non-blank character, or to its start when
// the caret is already there.
std::size_t home_target(EditFrame& f, std::size_t offset) {
    const std::size_t start = line_start(f, offset);
    const std::size_t end = line_end(f, offset);
    std::size_t first = start;
    while (first < end && (f.text()[first] == ' ' || f.text()[first] == '\t')) ++first;
    return offset == first ? start : first;
}

// The caret `rows` rows up (negative) or down at the remembered x.
std::size_t vertical_target(EditFrame& f, int rows) {
    TextEditState& s = f.state;
    RowPos pos = row_of(f, s.caret);
    if (s.preferred_x < 0.0f) s.preferred_x = x_in_row(f, pos, s.caret);
    for (int moved = 0; moved < std::abs(rows); ++moved) {
        const bool more = rows < 0 ? prev_row(f, pos) : next_row(f, pos);
        if (!more) return moved == 0 ? (rows < 0 ? 0 : f.text().size()) : offset_in_row(f, pos, s.preferred_x);
    }
    return offset_in_row(f, pos, s.preferred_x);
}

void type_character(EditFrame& f, char32_t c) {
    if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0) || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return;
    std::string bytes;
    unicode::append_utf8(bytes, c);
    replace_selection(f, bytes, EditKind::Typing);
}

// One key press, with the modifiers it was made with.
void apply_key(EditFrame& f, const TextInput& event, InputOutcome& out) {
    TextEditState& s = f.state;
    const bool ctrl = event.ctrl;
    const bool shift = event.shift;
    const bool editable = !f.options.read_only;
    const std::size_t size = f.text().size();
    switch (event.key) {
        case ImGuiKey_LeftArrow:
            if (s.has_selection() && !shift) {
                move_caret(f, s.selection_begin(), false);
            } else if (s.caret > 0) {
                move_caret(f, ctrl ? word_left(f.text(), s.caret) : prev_boundary(f.text(), s.caret), shift);
            }
            s.preferred_x = -1.0f;
            break;
        case ImGuiKey_RightArrow:
            if (s.has_selection() && !shift) {
                move_caret(f, s.selection_end(), false);
            } else if (s.caret < size) {
                move_caret(f, ctrl ? word_right(f.text(), s.caret) : next_boundary(f.text(), s.caret), shift);
            }
            s.preferred_x = -1.0f;
            break;
        case ImGuiKey_UpArrow:
        case ImGuiKey_DownArrow:
            if (f.multiline) move_caret(f, vertical_target(f, event.key == ImGuiKey_UpArrow ? -1 : 1), shift);
            break;
        case ImGuiKey_PageUp:
        case ImGuiKey_PageDown:
            if (f.multiline) {
                const int page = std::max(1, static_cast<int>(std::floor(f.text_area.GetHeight() / f.row_height)) - 1);
                const int rows = event.key == ImGuiKey_PageUp ? -page : page;
                const std::size_t target = vertical_target(f, rows);
                scroll_by(f, static_cast<float>(rows) * f.row_height);
                move_caret(f, target, shift);
            }
            break;
        case ImGuiKey_Home:
            move_caret(f, ctrl ? 0 : home_target(f, s.caret), shift);
            s.preferred_x = -1.0f;
            break;
        case ImGuiKey_End:
            move_caret(f, ctrl ? size : line_end(f, s.caret), shift);
            s.preferred_x = -1.0f;
            break;
        case ImGuiKey_A:
            if (ctrl) {
                s.anchor = 0;
                s.caret = size;
                s.undo.seal();
            }
            break;
        case ImGuiKey_C:
            if (ctrl) copy_selection(f);
            break;
        case ImGuiKey_Insert:
            if (ctrl) {
                copy_selection(f);
            } else if (shift) {
                paste(f, out);
            }
            break;
        case ImGuiKey_X:
            if (ctrl) cut_selection(f);
            break;
        case ImGuiKey_V:
            if (ctrl) paste(f, out);
            break;
        case ImGuiKey_Y:
            if (ctrl && editable) undo_or_redo(f, true);
            break;
        case ImGuiKey_Z:
            if (ctrl && editable) undo_or_redo(f, shift);
            break;
        case ImGuiKey_Backspace:
            if (editable && s.has_selection()) {
                replace_selection(f, {}, EditKind::Backspace);
            } else if (editable && s.caret > 0) {
                const std::size_t from = ctrl ? word_left(f.text(), s.caret) : prev_boundary(f.text(), s.caret);
                edit(f, from, s.caret - from, {}, EditKind::Backspace);
            }
            break;
        case ImGuiKey_Delete:
            if (shift && !ctrl) {
                cut_selection(f);
            } else if (editable && s.has_selection()) {
                replace_selection(f, {}, EditKind::Delete);
            } else if (editable && s.caret < size) {
                const std::size_t to = ctrl ? word_right(f.text(), s.caret) : next_boundary(f.text(), s.caret);
                edit(f, s.caret, to - s.caret, {}, EditKind::Delete);
            }
            break;
        case ImGuiKey_Enter:
        case ImGuiKey_KeyPadEnter:
            if (!f.multiline) {
                ++(shift ? out.back_submits : out.submits);
            } else if (editable) {
                replace_selection(f, "\n", EditKind::Other);
            }
            break;
        case ImGuiKey_Tab:
            if (f.multiline && editable && !ctrl && !shift) replace_selection(f, "\t", EditKind::Other);
            break;
        case ImGuiKey_Escape: out.release_focus = true; break;
        default: break;
    }
}

}  // namespace

void apply_paste(EditFrame& f, PastedText& pasted, InputOutcome& out) {
    if (f.options.read_only) return;
    if (pasted.too_large) {
        out.refused = true;
        return;
    }
    std::string_view text = pasted.view();
    std::string line;
    // One row: line breaks become blanks. A text without any (a long
    // search text pasted) is taken as it is, not rebuilt byte by byte.
    // (Two plain finds: find_first_of calls memchr on its set once per byte,
    // which over a pasted 60 MB took 150 ms.)
    if (!f.multiline && (text.find('\n') != std::string_view::npos || text.find('\r') != std::string_view::npos)) {
        line.reserve(text.size());
        for (char c : text) {
            if (c != '\r') line.push_back(c == '\n' ? ' ' : c);
        }
        text = line;
    }
    TextEditState& s = f.state;
    if (text.empty() && !s.has_selection()) return;
    const std::size_t selected = s.selection_end() - s.selection_begin();
    if (f.text().size() - selected + text.size() > f.options.max_bytes) {
        out.refused = true;  // the text would grow past what the owner keeps
        return;
    }
    out.changed = true;
    // Megabytes, or the program's own shared text, in place of the whole
    // text (a document pasted into an empty or wholly selected editor, a
    // search text into its field): the paste's bytes, or their single line,
    // become the text instead of a copy of them, and the undo step keeps
    // the old text as it was, uncopied.
    const bool whole = selected == f.text().size();
    if (whole && (pasted.shared || text.size() >= kWholePasteBytes)) {
        const bool converted = text.data() == line.data();
        EditStep step{0, {}, {}, s.caret, s.anchor, 0, 0, EditKind::Other, {}, 0};
        const std::size_t old_size = f.text().size();
        if (converted) {
            step.whole = replace_whole_text(s, f.target, std::move(line));
        } else if (pasted.shared) {
            step.whole = replace_whole_text(s, f.target, std::move(pasted.shared));
        } else {
            step.whole = replace_whole_text(s, f.target, std::move(pasted.text));
        }
        s.caret = s.anchor = f.text().size();
        step.caret_after = step.anchor_after = s.caret;
        step.whole_bytes = std::max(old_size, f.text().size());
        s.undo.seal();
        s.undo.record(std::move(step));  // dropped, with the history, past its budget
        s.undo.seal();
        s.scroll_to_caret = true;
        s.preferred_x = -1.0f;
        return;
    }
    replace_selection(f, text, EditKind::Other);
}

void handle_mouse(EditFrame& f, std::vector<VisibleRow>& rows, bool clicked, InputOutcome&) {
    TextEditState& s = f.state;
    const ImGuiIO& io = ImGui::GetIO();
    auto offset_at = [&](ImVec2 point) {
        if (!f.multiline) return line_offset_at(f, point.x - f.text_area.Min.x + s.scroll_x);
        return offset_at_point(f, rows, point);
    };
    if (clicked) {
        const std::size_t offset = offset_at(io.MousePos);
        if (io.MouseDoubleClicked[0]) {
            const auto [begin, end] = word_at(f.text(), offset);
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
        const float limit = 4.0f * f.row_height;
        if (above < 0.0f || below > 0.0f) {
            scroll_by(f, std::clamp(above < 0.0f ? above : below, -limit, limit));
            rows = visible_rows(f);
        }
    }
    const std::size_t offset = offset_at(io.MousePos);
    if (offset != s.caret) {
        s.caret = offset;
        s.scroll_to_caret = true;
    }
}

void handle_keys(EditFrame& f, std::span<const TextInput> input, InputOutcome& out) {
    TextEditState& s = f.state;
    const bool editable = !f.options.read_only;
    const std::size_t before = s.caret;
    const std::uint64_t epoch = s.epoch;
    for (const TextInput& event : input) {
        if (!event.is_key()) {
            // Characters typed with Ctrl held are shortcuts of some kind;
            // with AltGr (Ctrl and Alt) they are ordinary text.
            if (editable && !(event.ctrl && !event.alt)) type_character(f, event.character);
            continue;
        }
        apply_key(f, event, out);
        if (out.release_focus) break;  // what follows belongs to no field
    }
    if (s.epoch != epoch) out.changed = true;
    if (s.caret != before) s.scroll_to_caret = true;
}

}  // namespace tl::app::widgets
