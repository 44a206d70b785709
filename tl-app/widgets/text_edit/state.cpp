/*
 * Keeps the widget's derived state in step with its text. Each edit passes through text_replaced:
 * the piece index is updated first, caches keyed by piece number move to the new numbering, tokens
 * carried across the line's pieces are queued for retokenizing, estimated row counts are spliced
 * into the row tree, epoch is bumped and caret, anchor and scroll offset shift. sync_text rebuilds
 * everything when the version or size differs, set_layout drops wrapping and widths, and
 * trim_caches bounds the cache map.
 */
#include "widgets/text_edit/state.hpp"

#include <algorithm>
#include <cmath>

#include "tl/base/memory.hpp"
#include "widgets/text_chars.hpp"

namespace tl::app::widgets {

namespace {

// Trimming starts above this many cached pieces and keeps those within kKeptPieces of the given
// piece.
constexpr std::size_t kMaxCachedPieces = 8192;
constexpr std::size_t kKeptPieces = 2048;  // on each side of the view
constexpr std::size_t kLargeInsert = std::size_t{1} << 20;

std::vector<std::uint32_t> estimates(const TextEditState& state, std::size_t first, std::size_t count) {
    std::vector<std::uint32_t> counts(count);
    for (std::size_t i = 0; i < count; ++i) counts[i] = estimate_rows(state, first + i);
    return counts;
}

// Tokens that run from earlier pieces of the line into an edited piece may
// end elsewhere now: their pieces are tokenized again.
void drop_carried_tokens(TextEditState& state, std::size_t first) {
    // Walks back while the piece continues a line. An untokenized piece is skipped; an empty exit
    // carry stops the walk, as no token crosses forward. An entry carry shorter than the piece
    // means the token began inside it, so earlier pieces are unaffected; entry 5000 into 4096
    // bytes spans it and the walk goes on.
    for (std::size_t piece = first; piece > 0 && state.index.soft(piece); --piece) {
        auto it = state.caches.find(piece - 1);
        if (it == state.caches.end() || !it->second.tokenized) continue;
        PieceCache& before = it->second;
        if (before.exit.length == 0) break;
        before.tokenized = false;
        const std::size_t length = state.index.end(piece - 1) - state.index.start(piece - 1);
        if (before.entry.length < length) break;
    }
}

// Everything that depends on the text, after bytes [pos, pos + len) became
// `inserted` bytes. Offsets after the edit move with it.
void text_replaced(TextEditState& state, std::string_view text, std::size_t pos, std::size_t len,
                   std::size_t inserted) {
    // The index comes first: the estimates and drop_carried_tokens read it.
    const PieceIndex::Change change = state.index.apply_edit(text, pos, len, inserted);

    const std::size_t old_end = change.first + change.old_count;
    // With an unchanged count only the replaced pieces lose their caches; otherwise later entries
    // move by new_count - old_count (first 10, old 3, new 1: piece 15 becomes 13) and replaced
    // ones are dropped.
    if (change.new_count == change.old_count) {
        for (std::size_t piece = change.first; piece < old_end; ++piece) state.caches.erase(piece);
    } else {
        std::unordered_map<std::size_t, PieceCache> moved;
        moved.reserve(state.caches.size());
        for (auto& [piece, cache] : state.caches) {
            if (piece < change.first) {
                moved.emplace(piece, std::move(cache));
            } else if (piece >= old_end) {
                moved.emplace(piece + change.new_count - change.old_count, std::move(cache));
            }
        }
        state.caches = std::move(moved);
    }
    drop_carried_tokens(state, change.first);
    // What the edit carries into the rest of its line must be checked again.
    for (std::size_t piece = change.first + change.new_count; piece < state.index.size() && state.index.soft(piece);
         ++piece) {
        auto it = state.caches.find(piece);
        if (it != state.caches.end()) it->second.checked = false;
    }
    // New pieces start from estimates; wrapped_piece replaces each once it wraps it.
    state.rows.splice(change.first, change.old_count, estimates(state, change.first, change.new_count));
    ++state.epoch;

    const std::size_t removed_end = pos + len;
    // Text inserted at an offset goes before it, except at the top of the
    // view, where it shows up in place.
    auto shift = [&](std::size_t& offset, bool stay_at_insertion) {
        // The flag matters only for a pure insertion, where removed_end equals pos: inserting 5
        // bytes at 10 moves a caret at 10 to 15 but leaves a scroll offset at 10. Offsets inside
        // removed bytes go to pos.
        if (offset == pos && stay_at_insertion) return;
        if (offset >= removed_end) {
            offset = offset - len + inserted;
        } else if (offset > pos) {
            offset = pos;
        }
    };
    shift(state.caret, false);
    shift(state.anchor, false);
    shift(state.scroll_offset, true);
}

}  // namespace

std::uint32_t estimate_rows(const TextEditState& state, std::size_t piece) {
    const std::size_t bytes = state.index.content_end(piece) - state.index.start(piece);
    // Bytes times the advance over the width, rounded up: 4096 bytes at 8 px in 800 px give 41. No
    // width yet or an empty piece gives one row; the clamp keeps it within uint32.
    if (state.layout.width <= 0.0f || bytes == 0) return 1;
    const double rows = std::ceil(static_cast<double>(bytes) * state.row_estimate_advance / state.layout.width);
    return static_cast<std::uint32_t>(std::clamp(rows, 1.0, 4.0e9));
}

void sync_text(TextEditState& state, std::string_view text, std::uint64_t version) {
    // The size check catches a text changed without a new version.
    if (state.initialized && state.text_version == version && state.index.text_size() == text.size()) return;
    state.initialized = true;
    state.text_version = version;
    state.index.build(text);
    state.caches.clear();
    state.rows.assign(estimates(state, 0, state.index.size()));
    ++state.epoch;
    state.undo.clear();
    state.caret = floor_boundary(text, state.caret);
    state.anchor = floor_boundary(text, state.anchor);
    state.scroll_offset = floor_boundary(text, state.scroll_offset);
    state.scroll_px = 0.0f;
    state.dragging = false;
    state.preferred_x = -1.0f;
    state.gutter_piece = static_cast<std::size_t>(-1);
}

void set_layout(TextEditState& state, const LayoutKey& key, float advance) {
    // Token caches survive; only wrapping and widths depend on the layout. Every piece returns to
    // an estimate, and epoch is left alone.
    if (state.layout == key && state.row_estimate_advance == advance) return;
    state.layout = key;
    state.row_estimate_advance = advance;
    for (auto& [piece, cache] : state.caches) {
        cache.wrapped = false;
        cache.rows.clear();
        cache.width = -1.0f;
    }
    state.rows.assign(estimates(state, 0, state.index.size()));
}

SharedText EditTarget::swap_whole(std::string&& text) {
    // A shared target wraps the string and delegates; a plain one returns its old string inside a
    // new shared text and takes the new one.
    if (shared_ != nullptr) return swap_whole(make_shared_text(std::move(text)));
    SharedText old = make_shared_text(std::move(*plain_));
    *plain_ = std::move(text);
    return old;
}

SharedText EditTarget::swap_whole(SharedText text) {
    // A plain target copies the shared text into its string.
    if (shared_ == nullptr) return swap_whole(std::string(*text));
    SharedText old = shared_->share();
    shared_->adopt(std::move(text));
    return old;
}

void replace_text(TextEditState& state, EditTarget& target, std::size_t pos, std::size_t len,
                  std::string_view inserted) {
    std::string& text = target.edit();
    // A text that grows by megabytes at once (a paste) takes its new room in
    // huge pages where the system has them: taken 4 KiB at a time, the room
    // for 20 MB costs more than the copy.
    if (inserted.size() >= kLargeInsert && text.size() - len + inserted.size() > text.capacity()) {
        memory::reserve_large(text, inserted.size() - len);
    }
    text.replace(pos, len, inserted);
    text_replaced(state, text, pos, len, inserted.size());
}

namespace {

void whole_text_replaced(TextEditState& state, std::string_view text, std::size_t old_len) {
    const std::size_t caret = state.caret;
    const std::size_t anchor = state.anchor;
    const std::size_t top = state.scroll_offset;
    // As one whole-text edit, shift sends caret, anchor and scroll offset to 0 or to the new end;
    // they are then put back at their old offsets, clamped to the new size and snapped to a
    // character boundary.
    text_replaced(state, text, 0, old_len, text.size());
    state.caret = floor_boundary(text, std::min(caret, text.size()));
    state.anchor = floor_boundary(text, std::min(anchor, text.size()));
    state.scroll_offset = floor_boundary(text, std::min(top, text.size()));
}

template <class Text>
SharedText replace_whole(TextEditState& state, EditTarget& text, Text&& replacement) {
    // Read before the swap, which changes what str() returns.
    const std::size_t len = text.str().size();
    SharedText old = text.swap_whole(std::forward<Text>(replacement));
    whole_text_replaced(state, text.str(), len);
    return old;
}

}  // namespace

SharedText replace_whole_text(TextEditState& state, EditTarget& text, std::string&& replacement) {
    return replace_whole(state, text, std::move(replacement));
}

SharedText replace_whole_text(TextEditState& state, EditTarget& text, SharedText replacement) {
    return replace_whole(state, text, std::move(replacement));
}

void trim_caches(TextEditState& state, std::size_t piece) {
    if (state.caches.size() <= kMaxCachedPieces) return;
    std::erase_if(state.caches, [&](const auto& entry) {
        const std::size_t at = entry.first;
        // Piece 10000 keeps entries 7952 to 12048.
        return at + kKeptPieces < piece || at > piece + kKeptPieces;
    });
}

}  // namespace tl::app::widgets
