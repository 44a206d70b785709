#include "widgets/text_edit/piece_index.hpp"

#include <algorithm>
#include <cstring>

#include "widgets/text_chars.hpp"

namespace tl::app::widgets {

namespace {

constexpr std::size_t kCutSearch = 512;

bool is_soft(std::string_view text, std::size_t start) { return start > 0 && text[start - 1] != '\n'; }

// Where to cut a long line whose current piece starts at `from`.
std::size_t cut_point(std::string_view text, std::size_t from) {
    const std::size_t target = from + PieceIndex::kTargetPiece;
    for (std::size_t at = target; at > target - kCutSearch; --at) {
        const auto c = static_cast<unsigned char>(text[at - 1]);
        if (c < 0x80 && breaks_after(c)) return at;
    }
    return floor_boundary(text, target);
}

}  // namespace

void PieceIndex::split(std::string_view text, std::size_t from, std::size_t to, bool ends_text,
                       std::vector<std::size_t>& starts) {
    std::size_t line = from;
    starts.push_back(from);
    while (true) {
        const void* found = line < to ? std::memchr(text.data() + line, '\n', to - line) : nullptr;
        const std::size_t content_end =
            found != nullptr ? static_cast<std::size_t>(static_cast<const char*>(found) - text.data()) : to;
        std::size_t piece = line;
        while (content_end - piece > kMaxPiece) {
            piece = cut_point(text, piece);
            starts.push_back(piece);
        }
        if (found == nullptr) return;
        line = content_end + 1;
        // A line feed at the very end of the text opens an empty last line;
        // anywhere else the next line belongs to the caller's next piece.
        if (line == to && !ends_text) return;
        starts.push_back(line);
    }
}

void PieceIndex::build(std::string_view text) {
    // Counting the lines first spares the list its regrowth on texts of
    // millions of lines.
    starts_.clear();
    starts_.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1 +
                    text.size() / kTargetPiece);
    split(text, 0, text.size(), true, starts_);
    text_size_ = text.size();
    soft_.assign(starts_.size(), 0);
    soft_count_ = 0;
    for (std::size_t i = 0; i < starts_.size(); ++i) {
        soft_[i] = is_soft(text, starts_[i]) ? 1 : 0;
        soft_count_ += soft_[i];
    }
}

std::size_t PieceIndex::piece_at(std::size_t offset) const {
    auto it = std::upper_bound(starts_.begin(), starts_.end(), offset);
    return static_cast<std::size_t>(it - starts_.begin()) - 1;
}

PieceIndex::Change PieceIndex::apply_edit(std::string_view text, std::size_t pos, std::size_t removed,
                                          std::size_t inserted) {
    const std::ptrdiff_t delta = static_cast<std::ptrdiff_t>(inserted) - static_cast<std::ptrdiff_t>(removed);
    const std::size_t n = starts_.size();
    std::size_t first = piece_at(pos);
    std::size_t last = removed > 0 ? piece_at(pos + removed - 1) : first;
    auto new_end = [&](std::size_t piece) {  // end of a piece in the edited text
        return piece + 1 < n ? starts_[piece + 1] + delta : text.size();
    };
    // Small leftovers of a long line join their neighbour, so typing and
    // deleting never leave a trail of tiny pieces.
    const std::size_t region = new_end(last) - starts_[first];
    if (last + 1 < n && is_soft(text, starts_[last + 1] + delta) &&
        region + (end(last + 1) - starts_[last + 1]) <= kMaxPiece) {
        ++last;
    }
    if (first > 0 && soft_[first] && new_end(last) - starts_[first - 1] <= kMaxPiece) --first;

    const std::size_t from = starts_[first];
    const std::size_t to = new_end(last);
    std::vector<std::size_t> pieces;
    if (from < to) {
        split(text, from, to, last + 1 == n, pieces);
    } else if ((last + 1 == n && !is_soft(text, from)) || n == 1) {
        pieces.push_back(from);  // the empty last line, or the empty text
    }

    // Soft flags of the replaced pieces and of the one after them (whose
    // flag changes when a line feed before it came or went).
    const std::size_t next = last + 1;
    for (std::size_t i = first; i <= last; ++i) soft_count_ -= soft_[i];
    if (next < n) soft_count_ -= soft_[next];

    const std::size_t old_count = last - first + 1;
    if (pieces.size() == old_count) {
        std::copy(pieces.begin(), pieces.end(), starts_.begin() + static_cast<std::ptrdiff_t>(first));
    } else {
        const auto at = starts_.begin() + static_cast<std::ptrdiff_t>(first);
        starts_.erase(at, at + static_cast<std::ptrdiff_t>(old_count));
        starts_.insert(starts_.begin() + static_cast<std::ptrdiff_t>(first), pieces.begin(), pieces.end());
        const auto soft_at = soft_.begin() + static_cast<std::ptrdiff_t>(first);
        soft_.erase(soft_at, soft_at + static_cast<std::ptrdiff_t>(old_count));
        soft_.insert(soft_.begin() + static_cast<std::ptrdiff_t>(first), pieces.size(), 0);
    }
    const std::size_t after = first + pieces.size();
    if (delta != 0) {
        for (std::size_t i = after; i < starts_.size(); ++i) starts_[i] += delta;
    }
    text_size_ = text.size();
    for (std::size_t i = first; i < after; ++i) {
        soft_[i] = is_soft(text, starts_[i]) ? 1 : 0;
        soft_count_ += soft_[i];
    }
    if (after < starts_.size()) {
        soft_[after] = is_soft(text, starts_[after]) ? 1 : 0;
        soft_count_ += soft_[after];
    }
    return {first, old_count, pieces.size()};
}

std::size_t PieceIndex::line_number(std::size_t piece) const {
    if (soft_count_ == 0) return piece + 1;
    std::size_t soft = 0;
    for (std::size_t i = 0; i <= piece; ++i) soft += soft_[i];
    return piece + 1 - soft;
}

std::size_t PieceIndex::line_first_piece(std::size_t piece) const {
    while (piece > 0 && soft_[piece]) --piece;
    return piece;
}

std::size_t PieceIndex::line_last_piece(std::size_t piece) const {
    while (piece + 1 < starts_.size() && soft_[piece + 1]) ++piece;
    return piece;
}

}  // namespace tl::app::widgets
