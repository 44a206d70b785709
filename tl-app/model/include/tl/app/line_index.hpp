// Line starts of a text, computed once per text.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace tl::app {

struct LineIndex {
    // The version of the text the starts belong to (a counter its owner
    // raises whenever the text changes); never reused for another text.
    std::optional<std::uint64_t> version;
    std::vector<std::size_t> starts;
};

}  // namespace tl::app
