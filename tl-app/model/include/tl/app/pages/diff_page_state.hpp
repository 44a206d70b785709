// The diff page's state of one tab.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tl/core/diff.hpp"
#include "tl/core/format.hpp"

namespace tl::app {

struct DiffPageState {
    // The right-hand document; the tab's input is the left one.
    std::string right_text;
    // Raised whenever anything but the page's own field replaces the right
    // text: the field then never has to compare a text of up to 64 MiB with
    // a copy every frame to notice the change.
    std::uint64_t right_version = 0;
    // The last successful compare, in walk order. Entries point into the two
    // parsed documents, which they keep alive.
    std::vector<core::DiffEntry> differences;
    // Why the last compare failed: a text that does not parse (Parse), or
    // more differences than a diff lists (DiffLimit).
    std::optional<core::CoreError> error;
    // Below the number of differences whenever there are any.
    std::size_t selected = 0;
    // A compare ran since the tab's input was last replaced.
    bool compared = false;
};

// Replaces the right text from outside the page's field.
inline void set_diff_right_text(DiffPageState& state, std::string text) {
    state.right_text = std::move(text);
    ++state.right_version;
}

// Forgets the last compare (the tab's input was replaced); the right text
// stays.
inline void reset_diff_results(DiffPageState& state) {
    std::vector<core::DiffEntry>().swap(state.differences);
    state.error.reset();
    state.selected = 0;
    state.compared = false;
}

}  // namespace tl::app
