// A text that takes at most a given number of characters: the previews of
// values and paths that may be megabytes long are cut after what is shown,
// and building them costs no more than that.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "tl/base/unicode.hpp"
#include "tl/core/writer.hpp"

namespace tl::core::text {

class BoundedText {
public:
    explicit BoundedText(std::size_t max_chars) : max_chars_(max_chars) {}

    // Appends as much of `piece` as fits. A character counts from its first
    // byte; once one more character than fits is offered, the text is full.
    void append(std::string_view piece) {
        if (full_) return;
        std::size_t i = 0;
        for (; i < piece.size(); ++i) {
            if (unicode::is_utf8_continuation(piece[i])) continue;
            if (chars_ == max_chars_) {
                full_ = true;
                break;
            }
            ++chars_;
        }
        text_.append(piece.data(), i);
    }
    void append(char c) { append(std::string_view(&c, 1)); }

    // How much of a longer text can matter: enough bytes for one character
    // more than is left, at four bytes per character.
    std::size_t bytes_wanted() const { return (max_chars_ - chars_ + 1) * 4; }

    bool full() const { return full_; }

    TextPrefix finish() && { return TextPrefix{std::move(text_), full_}; }

private:
    std::size_t max_chars_;
    std::size_t chars_ = 0;
    bool full_ = false;
    std::string text_;
};

}  // namespace tl::core::text
