// What one text widget keeps between frames, and the one path by which an
// edit changes the text: the piece index, the row counts and the per-piece
// caches are updated for the pieces the edit touched, never rebuilt.
#pragma once

#include <imgui.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "tl/base/shared_text.hpp"
#include "widgets/text_edit/json_highlight.hpp"
#include "widgets/text_edit/piece_index.hpp"
#include "widgets/text_edit/row_tree.hpp"
#include "widgets/text_edit/undo_history.hpp"

namespace tl::app::widgets {

// Layout and colours of one piece, computed when the piece is first shown.
struct PieceCache {
    bool wrapped = false;
    std::vector<std::uint32_t> rows;  // row starts relative to the piece
    float width = -1.0f;              // single line: the piece's width
    bool tokenized = false;
    // `entry` is known to be what the text before the piece carries into
    // it; an edit earlier in the line clears this until it is checked again.
    bool checked = false;
    TokenCarry entry;
    TokenCarry exit;
    std::vector<TokenRun> runs;
};

// What the cached layout depends on besides the text.
struct LayoutKey {
    const ImFont* font = nullptr;
    float size = 0.0f;
    float width = -1.0f;
    bool operator==(const LayoutKey&) const = default;
};

struct TextEditState {
    bool initialized = false;
    std::uint64_t text_version = 0;
    PieceIndex index;
    RowTree rows;
    std::unordered_map<std::size_t, PieceCache> caches;
    LayoutKey layout;
    float row_estimate_advance = 0.0f;
    // A single line measures at most kLineMeasureBytes of its pieces a
    // frame: the frame `measure_frame` has measured `measured_bytes`.
    int measure_frame = -1;
    std::size_t measured_bytes = 0;
    std::uint64_t epoch = 1;  // raised by every edit

    std::size_t caret = 0;
    std::size_t anchor = 0;
    float preferred_x = -1.0f;  // kept over Up/Down and PageUp/PageDown

    // The top of the view: the row that starts at `scroll_offset`, shown
    // from `scroll_px` pixels down. A single line scrolls by `scroll_x`.
    std::size_t scroll_offset = 0;
    float scroll_px = 0.0f;
    float scroll_x = 0.0f;
    bool scroll_to_caret = false;

    bool select_pending = false;
    std::size_t select_begin = 0;
    std::size_t select_end = 0;
    bool focus_pending = false;
    bool dragging = false;
    bool refocus = false;  // give focus back after the scroll bar was used

    UndoHistory undo;

    // The line number of `gutter_piece` in edit epoch `gutter_epoch`.
    std::size_t gutter_piece = static_cast<std::size_t>(-1);
    std::size_t gutter_line = 0;
    std::uint64_t gutter_epoch = 0;

    std::size_t selection_begin() const { return caret < anchor ? caret : anchor; }
    std::size_t selection_end() const { return caret < anchor ? anchor : caret; }
    bool has_selection() const { return caret != anchor; }
};

// The text a widget edits: a string of the caller's, or a buffer the caller
// shares with readers (copy on write), whose bytes are asked for only when
// an edit comes, so a frame without edits never copies it.
class EditTarget {
public:
    explicit EditTarget(std::string& text) : plain_(&text) {}
    explicit EditTarget(CowText& text) : shared_(&text) {}

    const std::string& str() const { return shared_ != nullptr ? shared_->str() : *plain_; }
    // The bytes for an in-place edit (a shared buffer may be copied first:
    // references to the old bytes are no longer the text's).
    std::string& edit() { return shared_ != nullptr ? shared_->edit() : *plain_; }
    // Puts `text` in place of the whole text and gives back the old one,
    // neither copied where the caller shares its buffer (a plain string
    // copies a shared `text` in).
    SharedText swap_whole(std::string&& text);
    SharedText swap_whole(SharedText text);

private:
    std::string* plain_ = nullptr;
    CowText* shared_ = nullptr;
};

// Starts over when the caller's version or the text's size differ from what
// the state knows: new index, no caches, no undo, caret clamped.
void sync_text(TextEditState& state, std::string_view text, std::uint64_t version);

// Drops every wrap computed for another font, size or width, and estimates
// the rows of all pieces anew (`advance`: a typical character's width).
void set_layout(TextEditState& state, const LayoutKey& key, float advance);

// The estimated rows of a piece that has not been wrapped.
std::uint32_t estimate_rows(const TextEditState& state, std::size_t piece);

// Replaces text[pos, pos + len) by `inserted` and updates everything that
// depends on the text. Offsets after the edit move with it.
void replace_text(TextEditState& state, EditTarget& text, std::size_t pos, std::size_t len, std::string_view inserted);

// The same for the whole text, taken without a copy; gives back the old
// text, also uncopied. The caret, the anchor and the view's top stay where
// they were (on a character boundary of the new text).
SharedText replace_whole_text(TextEditState& state, EditTarget& text, std::string&& replacement);
SharedText replace_whole_text(TextEditState& state, EditTarget& text, SharedText replacement);

// Bounds the caches to the pieces around `piece` (the top of the view).
void trim_caches(TextEditState& state, std::size_t piece);

}  // namespace tl::app::widgets
