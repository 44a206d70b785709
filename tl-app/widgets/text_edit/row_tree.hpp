// Rows per piece with prefix sums (a Fenwick tree), so that the scroll bar
// can map a pixel position to a piece and back in logarithmic time. Counts
// of pieces not laid out yet are estimates that the layout corrects.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tl::app::widgets {

class RowTree {
public:
    void assign(std::vector<std::uint32_t> counts);

    std::size_t size() const { return counts_.size(); }
    std::uint32_t count(std::size_t piece) const { return counts_[piece]; }
    void set(std::size_t piece, std::uint32_t rows);

    // Rows of the pieces before `piece`.
    std::uint64_t prefix(std::size_t piece) const;
    std::uint64_t total() const { return total_; }
    // The piece that holds global row `row` (the last piece past the end).
    std::size_t find(std::uint64_t row) const;

    // `old_count` pieces from `first` became the pieces of `counts`.
    void splice(std::size_t first, std::size_t old_count, const std::vector<std::uint32_t>& counts);

private:
    void rebuild();

    std::vector<std::uint32_t> counts_;
    std::vector<std::uint64_t> tree_;  // 1-based Fenwick sums
    std::uint64_t total_ = 0;
};

}  // namespace tl::app::widgets
