/*
 * Keeps a row count per piece in counts_ and a Fenwick tree over them in tree_, so prefix sums,
 * updates and row lookups take logarithmic time; a splice that changes the number of pieces
 * rebuilds the tree in linear time.
 */
#include "widgets/text_edit/row_tree.hpp"

#include <bit>

namespace tl::app::widgets {

void RowTree::assign(std::vector<std::uint32_t> counts) {
    counts_ = std::move(counts);
    rebuild();
}

void RowTree::rebuild() {
    const std::size_t n = counts_.size();
    tree_.assign(n + 1, 0);
    total_ = 0;
    for (std::size_t i = 1; i <= n; ++i) {
        tree_[i] += counts_[i - 1];
        total_ += counts_[i - 1];
        // Each node hands its finished sum to its parent i + lowbit(i), where ~i + 1 equals -i;
        // node 6 (binary 110) feeds node 8.
        const std::size_t parent = i + (i & (~i + 1));
        if (parent <= n) tree_[parent] += tree_[i];
    }
}

void RowTree::set(std::size_t piece, std::uint32_t rows) {
    const std::int64_t diff = static_cast<std::int64_t>(rows) - static_cast<std::int64_t>(counts_[piece]);
    if (diff == 0) return;
    counts_[piece] = rows;
    // The signed difference cast to unsigned adds modulo 2^64, so a shrinking count still
    // subtracts.
    total_ += static_cast<std::uint64_t>(diff);
    for (std::size_t i = piece + 1; i < tree_.size(); i += i & (~i + 1)) tree_[i] += static_cast<std::uint64_t>(diff);
}

std::uint64_t RowTree::prefix(std::size_t piece) const {
    std::uint64_t sum = 0;
    for (std::size_t i = piece; i > 0; i -= i & (~i + 1)) sum += tree_[i];
    return sum;
}

std::size_t RowTree::find(std::uint64_t row) const {
    const std::size_t n = counts_.size();
    if (n == 0) return 0;
    std::size_t pos = 0;
    std::uint64_t rest = row;
    // Binary lifting finds the most pieces whose rows total at most `row`, which is the index of
    // the piece holding it. Counts {2, 3, 1}, row 4: node 2 (5) is too big, node 1 (2) fits, so
    // piece 1, which holds rows 2 to 4; row 6 walks to 3 and is clamped to the last piece.
    for (std::size_t step = std::bit_floor(n); step > 0; step >>= 1) {
        if (pos + step <= n && tree_[pos + step] <= rest) {
            pos += step;
            rest -= tree_[pos];
        }
    }
    return pos < n ? pos : n - 1;
}

void RowTree::splice(std::size_t first, std::size_t old_count, const std::vector<std::uint32_t>& counts) {
    if (counts.size() == old_count) {
        for (std::size_t i = 0; i < counts.size(); ++i) set(first + i, counts[i]);
        return;
    }
    const auto at = counts_.begin() + static_cast<std::ptrdiff_t>(first);
    counts_.erase(at, at + static_cast<std::ptrdiff_t>(old_count));
    counts_.insert(counts_.begin() + static_cast<std::ptrdiff_t>(first), counts.begin(), counts.end());
    rebuild();
}

}  // namespace tl::app::widgets
