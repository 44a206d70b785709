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

    // Call between pieces of output: past the limit the buffer becomes a
    // counting window.
    void check() {
        if (!over_) {
            if (out_.size() <= MAX_OUTPUT_BYTES) return;
            over_ = true;
        } else if (out_.size() < kWindow) {
            return;
        }
        counted_ += out_.size();
        out_.clear();
    }

    // Adds bytes that were worked out rather than written.
    void count(std::uint64_t bytes) { counted_ += bytes; }

    // For an output known to pass the limit already: from here on it is only
    // counted.
    void count_only() {
        over_ = true;
        counted_ += out_.size();
        out_.clear();
    }

    bool over() const { return over_; }
    std::uint64_t total() const { return counted_ + out_.size(); }

    // The finished text, or OutputTooLarge with its full size.
    Result<std::string, ConvertError> finish() {
        check();
        if (over_) return fail(ConvertError::output_too_large(total(), MAX_OUTPUT_BYTES));
        return std::move(out_);
    }

private:
    static constexpr std::size_t kWindow = std::size_t{1} << 20;
    std::string& out_;
    std::uint64_t counted_ = 0;
    bool over_ = false;
};

// write_json that checks `budget` after every member or element.
void write_json_bounded(const core::JsonValue& value, std::size_t depth, bool pretty, std::size_t indent,
                        std::string& out, OutputBudget& budget);

}  // namespace tl::convert
