// Layout helpers Dear ImGui 1.86 lacks: rows laid out from the right edge,
// rows that wrap onto further lines, centred text, vertical separators, and
// labels that take any text as it is (never as a format string or an id).
#pragma once

#include <imgui.h>

#include <string_view>
#include <vector>

#include "theme/text_styles.hpp"
#include "widgets/tooltip.hpp"

namespace tl::app::widgets {

// Width of a framed button showing `label` (the part before any "##").
float button_width(std::string_view label);
// Width of a small button (no vertical frame padding) showing `label`.
float small_button_width(std::string_view label);
// Width of a text in the current font.
float text_width(std::string_view text);

// Places the cursor on the current line so that items `total_width` wide
// (their spacing included) end at the right edge of the content region.
// ImGui has no right-to-left layout: callers measure first, then draw left
// to right.
void align_right(float total_width);
// The width of `count` items of the given widths with item spacing between.
float row_width(std::initializer_list<float> widths);

// The widths that let items of the wanted widths share `budget`: when they
// do not fit, the first is narrowed first (down to `floor`, or its own
// width when smaller), then the next, and so on. Items that cannot shrink
// further keep their floor even when the row still overflows.
std::vector<float> shrink_in_order(std::vector<float> wanted, float budget, float floor);

// How a heading shares its row with the controls beside it.
struct HeadingRowFit {
    bool controls_below = false;  // the controls take a row of their own under the heading
    float field_cut = 0;          // how much narrower than wanted the row's field is drawn
};

// The heading `heading` wide followed, `spacing` apart, by controls
// `controls` wide in all (their spacing and a field at its wanted width
// included), in `room` points. The field gives up to `shrinkable` points
// first; when that is not enough the controls move under the heading (the
// field narrowing there only as far as the row needs), so the heading is
// shown whole wherever it fits a row of its own.
HeadingRowFit fit_heading_row(float heading, float controls, float shrinkable, float room, float spacing);

// A horizontal row that moves to a new line before an item that would
// cross the right edge of the content region.
class WrapRow {
public:
    WrapRow();
    // Call before each item with the item's width.
    void next(float width);

private:
    float right_ = 0;
    bool first_ = true;
};

// Any text as a label: drawn as given, "%" and "##" included.
void label(std::string_view text);
void label_colored(std::string_view text, ImU32 color);
void label_styled(std::string_view text, theme::TextStyle style);
void label_weak(std::string_view text);
// A label that wraps at the right edge of the content region.
void label_wrapped(std::string_view text);
// A label in `style` whose baseline lies on the baseline of a line of
// `row_style` text at the cursor: small text beside monospace values reads
// as one line. The item is as high as the taller of the two lines.
void label_on_baseline(std::string_view text, theme::TextStyle style, theme::TextStyle row_style);
// A label centred in the whole remaining content region.
void label_centered(std::string_view text);
// A horizontal line across the window, on whole pixels, between the
// previous line and the next.
void separator();
// A vertical line between the previous and the next item of a row, with
// `before` and `after` points of space beside it (the item spacing when
// negative).
void vertical_separator(float before = -1.0f, float after = -1.0f);
// Lowers the text of the current line so that text in the current font
// sits centred on a row `row_height` high (small text beside full-height
// controls); text already lower stays.
void align_text_to_row(float row_height);

// A row of items of different heights (a heading beside small text and
// buttons), each centred on the row on whole pixels. Starts at the cursor;
// call next() before each item; the cursor goes below the row when the
// row ends.
class CentredRow {
public:
    explicit CentredRow(float height);
    ~CentredRow();
    CentredRow(const CentredRow&) = delete;
    CentredRow& operator=(const CentredRow&) = delete;
    // Before an item `item_height` high: on the row after the previous
    // item (`spacing` apart; the item spacing when negative).
    void next(float item_height, float spacing = -1.0f);

private:
    float top_ = 0;
    float height_ = 0;
    bool first_ = true;
};

// The height of a line of text in a style (the current font when the atlas
// has no font for it).
float text_line_height(theme::TextStyle style);
// The height of a framed control (a button) in a style.
float frame_height(theme::TextStyle style);

// A font of a text style pushed for the scope (nothing when the atlas has
// no font for it, as in tests without the program's fonts).
class ScopedTextStyle {
public:
    explicit ScopedTextStyle(theme::TextStyle style);
    ~ScopedTextStyle();
    ScopedTextStyle(const ScopedTextStyle&) = delete;
    ScopedTextStyle& operator=(const ScopedTextStyle&) = delete;

private:
    bool pushed_ = false;
};

}  // namespace tl::app::widgets
