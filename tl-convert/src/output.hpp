// Keeps a converter's output within the conversion limit. Some inputs would
// give outputs far above it (deep nesting multiplies indentation, sparse
// rows multiply empty cells); past the limit the text is only counted in a
// small window, so the error can name the full size without holding it.
#pragma once

#include <cstdint>
#include <string>

#include "tl/base/result.hpp"
#include "tl/convert/error.hpp"
#include "tl/convert/registry.hpp"
#include "tl/core/value.hpp"

namespace tl::convert {

class OutputBudget {
public:
    explicit OutputBudget(std::string& out) : out_(out) {}

    // Call between pieces of output: past the limit the text is given back
    // and the buffer becomes a counting window.
    void check() {
        if (!over_) {
            if (out_.size() <= kMaxOutputBytes) return;
            over_ = true;
            count_and_release();
            return;
        }
        if (out_.size() < kWindow) return;
        counted_ += out_.size();
        out_.clear();
    }

    // Adds bytes that were worked out rather than written.
    void count(std::uint64_t bytes) { counted_ += bytes; }

    // For an output known to pass the limit already: from here on it is only
    // counted.
    void count_only() {
        over_ = true;
        count_and_release();
    }

    bool over() const { return over_; }
    std::uint64_t total() const { return counted_ + out_.size(); }

    // The finished text, or OutputTooLarge with its full size.
    Result<std::string, ConvertError> finish() {
        check();
        if (over_) return fail(ConvertError::output_too_large(total(), kMaxOutputBytes));
        return std::move(out_);
    }

private:
    void count_and_release() {
        counted_ += out_.size();
        out_.clear();
        out_.shrink_to_fit();
    }

    static constexpr std::size_t kWindow = std::size_t{1} << 20;
    std::string& out_;
    std::uint64_t counted_ = 0;
    bool over_ = false;
};

// The length a generated output will have, counted while the generator
// builds its declarations and before it writes them. Type names repeat their
// parents' names, so long keys nested deeply could build names of gigabytes
// before the entry checks the output; a generator stops once `over()`.
struct OutputCount {
    std::uint64_t bytes = 0;

    // Counts bytes the output will hold; never more than it really will.
    void add(std::uint64_t n) { bytes += n; }
    bool over() const { return bytes > kMaxOutputBytes; }
    // OutputTooLarge with the count so far.
    ConvertError error() const { return ConvertError::output_too_large(bytes, kMaxOutputBytes); }
};

// write_json that checks `budget` after every member or element.
void write_json_bounded(const core::JsonValue& value, std::size_t depth, bool pretty, std::size_t indent,
                        std::string& out, OutputBudget& budget);

}  // namespace tl::convert
