// A read-only view of a text of any size: monospace rows from a line index,
// only the visible rows drawn, and of a long line only its visible columns,
// so a frame costs the same for a 60 MiB text as for a short one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "tl/app/views/line_index.hpp"

namespace tl::app::widgets {

// A line of at most this many bytes is drawn whole; of a longer one only
// the columns in view. No text call gets more than a few thousand bytes.
inline constexpr std::size_t kWholeLineBytes = 4096;

// Bytes [begin, end) of the text, marked (a search match).
struct TextMark {
    std::size_t begin = 0;
    std::size_t end = 0;
};

struct LargeText {
    std::string_view text;
    // The text's line index, refreshed here when it was built for another
    // version of the text.
    LineIndex* lines = nullptr;
    std::uint64_t version = 0;
    // The row drawn in the error colour, counted from 1.
    std::optional<std::size_t> error_line;
    // Bytes drawn on the selection's colours, and whether the view scrolls
    // to them at this draw.
    std::optional<TextMark> mark;
    bool reveal_mark = false;
};

// Where the view stands, in the text's own coordinates (points from the top
// left of the whole text, in double precision: millions of rows exceed what
// a float holds to the point).
struct TextViewport {
    double top = 0;
    double left = 0;
    float width = 0;
    float height = 0;
    float pitch = 0;    // row height with the spacing between rows
    float advance = 0;  // width of one column of the monospace font
};

// One text call: the bytes of row `line` from column `column` (a byte
// offset into the row; every byte counts as a column, so a long row is
// entered in constant time), placed at `x`, `y` relative to the viewport.
struct TextPiece {
    std::size_t line = 0;
    std::size_t column = 0;
    std::string_view bytes;
    double x = 0;
    double y = 0;
    bool error = false;
};

// The pieces of the rows in view: trailing line feeds and carriage returns
// dropped, a long row cut to the columns in view at character boundaries.
std::vector<TextPiece> visible_pieces(std::string_view text, std::span<const std::uint32_t> starts,
                                      std::optional<std::size_t> error_line, const TextViewport& view);

// Where the view must stand to show the byte at `offset`: unchanged when it
// is in view already, else with its row in the middle and, when its column
// is out of sight, with the column a third of the way in.
TextViewport viewport_showing(std::span<const std::uint32_t> starts, std::size_t offset, TextViewport view);

// Draws the view filling the available space: "—" for an empty text.
// `id` and `id_number` name its scroll position (each view of each tab its
// own).
void large_text_view(std::string_view id, std::uint64_t id_number, const LargeText& text);

}  // namespace tl::app::widgets
