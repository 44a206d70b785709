/*
 * Counts and cuts UTF-8 text by character, treating every byte that is not a continuation byte as
 * the start of a character. cut_chars returns a view of the head and whether anything was dropped,
 * and cut_chars_text and with_ellipsis append kEllipsis only when text was dropped.
 */
#include "tl/app/lib/text_cut.hpp"

namespace tl::app {

using unicode::is_utf8_continuation;

// Returns the byte offset where character number max_chars + 1 begins. Example: "héllo" with
// max_chars 2 keeps "h" and the two bytes of "é", and returns 3.
std::size_t char_prefix_bytes(std::string_view text, std::size_t max_chars) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (is_utf8_continuation(text[i])) continue;
        if (chars == max_chars) return i;
        ++chars;
    }
    return text.size();
}

std::size_t count_chars(std::string_view text, std::size_t end) {
    if (end > text.size()) end = text.size();
    std::size_t chars = 0;
    for (std::size_t i = 0; i < end; ++i) chars += !is_utf8_continuation(text[i]);
    return chars;
}

CutText cut_chars(std::string_view text, std::size_t max_chars) {
    // Fewer bytes than the limit can never be more characters.
    if (text.size() <= max_chars) return {text, false};
    // The flag is set only when the prefix stops before the end of the text.
    const std::size_t bytes = char_prefix_bytes(text, max_chars);
    return {text.substr(0, bytes), bytes < text.size()};
}

std::string cut_chars_text(std::string_view text, std::size_t max_chars) {
    const CutText cut = cut_chars(text, max_chars);
    std::string out(cut.head);
    if (cut.cut) out.append(kEllipsis);
    return out;
}

std::string with_ellipsis(core::TextPrefix prefix) {
    if (prefix.cut) prefix.text.append(kEllipsis);
    return std::move(prefix.text);
}

}  // namespace tl::app
