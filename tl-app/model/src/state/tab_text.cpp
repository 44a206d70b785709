/*
 * ResultText checks once, at creation, whether its text can go to the clipboard: it must hold no
 * NUL byte and be valid UTF-8. The text is then kept as shared text.
 */
#include "tl/app/state/tab_text.hpp"

#include "tl/base/unicode.hpp"

namespace tl::app {

bool clipboard_can_carry(std::string_view text) {
    return text.find('\0') == std::string_view::npos && unicode::is_valid_utf8(text);
}

ResultText ResultText::made(std::string text) {
    ResultText result;
    // The check must run before the text is moved into the shared copy.
    result.clipboard_safe_ = clipboard_can_carry(text);
    result.text_ = make_shared_text(std::move(text));
    return result;
}

}  // namespace tl::app
