// Character-level rules of the text widget: where characters begin, what a
// word is, where a row may wrap, and how pasted bytes are made valid.
//
// A character is what tl::unicode::next_char decodes: a well-formed UTF-8
// sequence (astral characters included) is one character, and every byte
// that does not start one is a character of its own. Offsets are bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace tl::app::widgets {

// The offset just past the character at `pos` (pos < text.size()).
std::size_t next_boundary(std::string_view text, std::size_t pos);

// The start of the character that ends at `pos` (pos > 0).
std::size_t prev_boundary(std::string_view text, std::size_t pos);

// `pos` clamped to the text and moved back to the start of the character
// that holds it.
std::size_t floor_boundary(std::string_view text, std::size_t pos);

enum class CharClass : unsigned char { Blank, Word, Punct, LineBreak };

CharClass char_class(char32_t c);

// Ctrl+Right and Ctrl+Left: past the next word, or back to the start of the
// previous one; a line break is a stop of its own.
std::size_t word_right(std::string_view text, std::size_t pos);
std::size_t word_left(std::string_view text, std::size_t pos);

// The run of characters of one class around `pos` (a double click): the
// character at `pos`, or the one before it at a line end.
std::pair<std::size_t, std::size_t> word_at(std::string_view text, std::size_t pos);

// A row may end after a blank or after JSON's separators, and on either side
// of a CJK character, so minified JSON and Chinese text wrap at natural places.
bool breaks_after(char32_t c);
bool breaks_before(char32_t c);

// Whether a row may end between `before` and `after`: where either side
// allows it, except that closing punctuation (，。、；：？！）》」” …) never
// begins a row and opening punctuation (（《「“ …) never ends one.
bool breaks_between(char32_t before, char32_t after);

}  // namespace tl::app::widgets
