// Line starts of a text, computed once per text.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "tl/core/value.hpp"

namespace tl::app {

// Byte offsets of the line starts of one text. Only the line feed ends a
// line; a carriage return before it stays part of the line's bytes. The
// offsets are 32-bit: the texts a tab holds stay far below 4 GiB (64 MiB
// input, 128 MiB converter output), and half the size matters for a text of
// millions of short lines.
struct LineIndex {
    // The version of the text the starts belong to (a counter its owner
    // raises whenever the text changes); never reused for another text.
    std::optional<std::uint64_t> version;
    // starts[0] = 0, then the offset after every line feed, so a text ending
    // with a line feed has a last, empty line starting at its length. Held in
    // the core's large-buffer storage: millions of starts written into fresh
    // pages one fault at a time cost several times the scan itself.
    std::vector<std::uint32_t, core::detail::StackAllocator<std::uint32_t>> starts;
    // Bytes of the longest line, its line feed excluded.
    std::uint32_t longest_line = 0;
};

// The line starts of `text`, scanning it once when the index holds none for
// `version`. Keyed by the version, never by the length: two texts of equal
// length would otherwise be cut at each other's line starts.
std::span<const std::uint32_t> line_start_index(LineIndex& index, std::string_view text, std::uint64_t version);

// The line starts of a text, found where the text is made or read (off the
// interface thread) for its view to take over under the view's own version;
// none (no version) when memory runs out, and the view scans it itself.
LineIndex scan_line_starts(std::string_view text);

// The bytes of line `line` (from 0) without its trailing line feeds and
// carriage returns.
std::string_view line_text(std::string_view text, std::span<const std::uint32_t> starts, std::size_t line);

}  // namespace tl::app
