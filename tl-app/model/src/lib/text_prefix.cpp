/*
 * Takes the first max_chars characters of UTF-8 text, counting bytes not of the form 10xxxxxx.
 * text_prefix copies them and records whether bytes remained, and with_ellipsis appends U+2026
 * only in that case.
 */
#include "tl/app/text_prefix.hpp"

namespace tl::app {

CharSpan leading_chars(std::string_view text, std::size_t max_chars) {
    CharSpan span;
    for (; span.bytes < text.size(); ++span.bytes) {
        // Continuation bytes belong to the character before them.
        if ((static_cast<unsigned char>(text[span.bytes]) & 0xC0) == 0x80) continue;
        // The loop stops at the start byte of the character past the limit, so the continuation
        // bytes of the last kept character stay in the span.
        if (span.chars == max_chars) break;
        ++span.chars;
    }
    return span;
}

TextPrefix text_prefix(std::string_view text, std::size_t max_chars) {
    const CharSpan span = leading_chars(text, max_chars);
    return {std::string(text.substr(0, span.bytes)), span.bytes < text.size()};
}

std::string with_ellipsis(TextPrefix prefix) {
    if (prefix.cut) prefix.text += "\u2026";
    return std::move(prefix.text);
}

}  // namespace tl::app
